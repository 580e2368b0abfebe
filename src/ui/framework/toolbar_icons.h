#pragma once

#include <QIcon>
#include <QString>

namespace quorvant {

// The pictures of the toolbar commands.
enum class ToolGlyph {
    First,
    Prior,
    Next,
    Last,
    Calc,
    Save,
    Open,
    Print,
    Copy,
    Reset,
    Undo,
    Help,
    Close
};

// The icon theme's picture of a command, or else our own, drawn as lines
// at whatever size (and scale) the toolbar asks for, in the palette's text
// colour so that it shows on a dark style too.
QIcon toolbarIcon(const QString& themeName, ToolGlyph glyph);

} // namespace quorvant
