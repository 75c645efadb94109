#pragma once
#include <QString>

// The machine's host name; empty when it cannot be read.
QString MachineName();
// The login name of the current user; empty when it cannot be read.
QString LoginName();
