#pragma once
// Keeps the window alive during long work. Never called from the serial receive path or timer ticks.
void ProcessMessages();
// Waits ms milliseconds while events keep being processed (an event loop, never a busy loop).
void WaitProcessingMessages(int ms);
