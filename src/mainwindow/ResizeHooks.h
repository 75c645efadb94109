#pragma once
// A handler that runs each time a widget has been given a new size, once its own layout has placed its children
// there: for what is placed by the window's measures rather than by a layout, on a page that gets its size only
// when it is first shown.

#include <functional>

class QWidget;

void OnResize(QWidget* widget, std::function<void()> handler);
