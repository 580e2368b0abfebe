#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace quorvant {

// The one place errors reach the user: an error box with the message.
// "\r" and "\n" in a message are line breaks.
void showErrorBox(QWidget* parent, const QString& message);
QString messageText(const QString& message);

// Runs a command of a window; an error it raises is shown in the error box
// and ends the command. Returns false when it failed.
bool runCommand(QWidget* parent, const std::function<void()>& command);

} // namespace quorvant
