#pragma once

// The program's per-user settings. Every window that reads or writes the
// club's basic information goes through these names, so writer and reader
// always agree on where a value lives.

#include <QString>

namespace tavik::ui {

inline const QString SettingsApplication = QStringLiteral("Brevan网络版");
inline const QString SettingsOrganisation = QStringLiteral("Tavik");

inline const QString SystemSetup = QStringLiteral("SystemSetup");
inline const QString ClubName = QStringLiteral("DB_MC");
inline const QString ClubPhone = QStringLiteral("DB_Phone");
inline const QString ClubAddress = QStringLiteral("DB_DZ");
inline const QString ReceiptGreeting = QStringLiteral("DB_WHY");

// The login section: the password an operator without a stored one answers to.
inline const QString LoginSection = QStringLiteral("Login");
inline const QString InitialPasswordKey = QStringLiteral("InitialPassword");
inline const QString DefaultInitialPassword = QStringLiteral("739");

// The maker's details the About box shows, each with the value it shows
// until a setting names another.
inline const QString AboutSection = QStringLiteral("About");
inline const QString MakerPhoneKey = QStringLiteral("Phone");
inline const QString MakerAddressKey = QStringLiteral("Address");
inline const QString MakerWebKey = QStringLiteral("Web");
inline const QString MakerSupportKey = QStringLiteral("Support");
inline const QString DefaultMakerPhone = QStringLiteral("400-880-2010");
inline const QString DefaultMakerAddress = QStringLiteral("杭州市西湖区文三路 90 号");
inline const QString DefaultMakerWeb = QStringLiteral("https://www.tavik.example.com");
inline const QString DefaultMakerSupport = QStringLiteral("技术支持：Tavik 软件工作室");

// Where the club's database is, when $TAVIK_DB does not say: a file's path
// or a PostgreSQL server's connection (no password: libpq's password file
// holds it).
inline const QString DatabaseSection = QStringLiteral("Database");
inline const QString DatabaseLocationKey = QStringLiteral("Location");

// Where the list exports were saved last.
inline const QString ExportSection = QStringLiteral("Export");
inline const QString ExportFolderKey = QStringLiteral("Folder");

// Reads a value, `fallback` when it was never saved.
QString readSetting(const QString& section, const QString& key, const QString& fallback = {});
void writeSetting(const QString& section, const QString& key, const QString& value);

QString initialPassword();

} // namespace tavik::ui
