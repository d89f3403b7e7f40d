#pragma once

#include <QString>
#include <optional>

// The name of the opening tag the caret stands in, or nullopt when it stands in none.
// `column` counts characters (code points) from the line start, as the editor reports it.
// The name runs from "<" to the first blank, ">", "/" or the line end; a closing tag gives
// none. Only 4 KB are looked at on each side of the caret, so megabyte lines stay fast.
std::optional<QString> tagAroundCaret(const QString& lineText, int column);
