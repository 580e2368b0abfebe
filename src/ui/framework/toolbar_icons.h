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

// What a screen reader says for a toolbar button of hint `hint`: the hint
// without its keys and its full stop ("Save data [Ctrl][S]" is "Save data").
QString spokenName(const QString& hint);

} // namespace quorvant
