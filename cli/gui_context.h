#pragma once

namespace quorvant::cli {

// Makes sure a GUI application object exists, for fonts and painting (PDF
// reports). With no display it runs on the offscreen platform.
void ensureGuiContext();

} // namespace quorvant::cli
