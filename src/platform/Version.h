#pragma once
// The program's version, shown in the caption and the About box and sent with the update check
// and the error log.

#include <QString>

inline const QString GondrelVersion = QStringLiteral("6.05");
// The version as hundredths, the form the update check sends.
inline const QString GondrelVersionSent = QStringLiteral("605");
inline const QString GondrelRevision = QStringLiteral("5");
inline const QString GondrelSubRevision = QStringLiteral("2");
inline const QString GondrelBuildDate = QStringLiteral("2/18/2025");
inline const QString GondrelBuildYear = QStringLiteral("2025");
