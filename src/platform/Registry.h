#pragma once
// The per-user registry, kept as an INI file in the user's config folder.
// Keys are paths such as "Software/Tarnwick/Gondrel"; values are named strings.

#include <QString>

bool RegistryKeyExists(const QString& key);
// False when the store is there but cannot be read (no access, not a settings file); a store that does not exist
// yet (the program's first start) is readable: it simply holds no key.
bool RegistryReadable();
bool RegistryValueExists(const QString& key, const QString& name);
// False when the key or the value is missing.
bool RegistryReadString(const QString& key, const QString& name, QString& value);
// Creates the key when missing; false when the store cannot be written.
bool RegistryWriteString(const QString& key, const QString& name, const QString& value);
// The file behind the registry (for tests and diagnostics).
QString RegistryFileName();
