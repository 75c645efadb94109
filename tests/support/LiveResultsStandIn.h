#pragma once
// The live-results service as the running-program tests stand it in on a loopback HTTP server: it acknowledges
// every post of the sender and names the race, and the program's settings point at it.

#include <QByteArray>
#include <QtGlobal>

class LoopbackHttpServer;

// Answers every post to the records page with what the sender checks: the post's number "r" times `multiplier`,
// then "~" and the race id.
void AnswerLiveResultsPosts(LoopbackHttpServer& server, qint32 multiplier, const QByteArray& raceId = "777");

// Points the program's live-results address at the stand-in and sets the multiplier the sender expects. The
// program's start-up puts the settings back to their defaults: call it after the start.
void PointLiveResultsAt(const LoopbackHttpServer& server, qint32 multiplier);
