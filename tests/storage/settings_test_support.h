#pragma once

// A settings location in a fresh temporary folder, so that no test reads or
// writes the real user's settings.

#include "storage/settings_location.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

class TempSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Even a path that slipped past the location would not be the user's.
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(dir.isValid());
        location = quorvant::SettingsLocation::InFolder(dir.path());
    }

    // The settings file as text ("" when it does not exist).
    std::string fileText() const {
        QFile file(location.iniFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().toStdString();
    }

    void writeFile(const char* text) const {
        QFile file(location.iniFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QTemporaryDir dir;
    quorvant::SettingsLocation location;
};
