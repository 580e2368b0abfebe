#pragma once

// A help topic leads to a page of its own that the program carries, and to
// the anchor on it where the topic names one.

#include "ui/framework/help_window.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace quorvant::test {

inline void expectHelpPageOf(int topic, const std::string& what) {
    const QString page = THelpWindow::pageOf(topic);
    EXPECT_NE(page, "contents.html") << what << " (topic " << topic << ")";
    QFile file(":/help/" + page.section('#', 0, 0));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << what << ": " << page.toStdString();
    const QString anchor = page.section('#', 1);
    if (!anchor.isEmpty()) {
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("name=\"" + anchor + "\""))
            << what << ": " << page.toStdString();
    }
}

} // namespace quorvant::test
