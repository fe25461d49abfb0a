/*
 * Reads and writes single values in the user's INI settings, opening them afresh for each call and
 * naming a value "section/key".
 */
#include "ui/Settings.h"

#include <QSettings>

namespace tavik::ui {

namespace {
QSettings open() {
    // QSettings can be neither copied nor moved: returning the temporary directly builds it in the
    // caller's place.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, SettingsOrganisation, SettingsApplication);
}
} // namespace

QString readSetting(const QString& section, const QString& key, const QString& fallback) {
    return open().value(section + u'/' + key, fallback).toString();
}

void writeSetting(const QString& section, const QString& key, const QString& value) {
    auto settings = open();
    settings.setValue(section + u'/' + key, value);
    settings.sync();
}

QString initialPassword() {
    return readSetting(LoginSection, InitialPasswordKey, DefaultInitialPassword);
}

} // namespace tavik::ui
