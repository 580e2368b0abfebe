#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <optional>

class QStyle;

namespace quorvant {

// The palettes the program can be started in besides the desktop's own
// (`quorvant --palette NAME`): "dark", "high-contrast" (white on black) and
// "high-contrast-light" (black on white).
QStringList paletteNames();
// The palette of a name of paletteNames(); none for another name.
std::optional<QPalette> namedPalette(const QString& name);

// The style the program's palettes are shown in: Fusion, whose field and
// panel frames, drawn a shade darker than the window, vanish on a black
// window; there they are drawn half way from the window to its text.
QStyle* paletteStyle();

// The background of a read-only result field under `palette`: the window's
// colour, or, where that is hardly apart from the input fields' background
// (a high-contrast palette paints both black or both white), a shade a third
// of the way from the fields' background to their text.
QColor resultBackground(const QPalette& palette, QPalette::ColorGroup group);
// The palette `palette` with each group's field background set to the
// result background.
QPalette resultPalette(QPalette palette);

} // namespace quorvant
