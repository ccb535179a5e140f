#pragma once

#include <QString>
#include <QStringView>

namespace fat {

// Reversible scrambling of login names: mode "C" scrambles, any other mode unscrambles.
// Trailing blanks are ignored, so unscrambling a scrambled text gives it back without them,
// and a given text always scrambles to the same result. Only the printable characters
// '!'..'~' and U+00A1..U+00FF are moved, each within that set; blanks and every other
// character pass unchanged, so a result never ends in a blank and always stores as UTF-8.
QString Criptografia(QStringView paraw, QStringView criptow);

} // namespace fat
