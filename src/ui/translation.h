#pragma once

class QCoreApplication;

namespace fat::ui {

// Qt's own texts (dialog buttons, the print dialog, the folder chooser, the text boxes'
// menu) in Brazilian Portuguese, whatever the machine's locale: the program speaks only
// Portuguese. False when the translation is not installed.
bool installQtTranslation(QCoreApplication &app);

} // namespace fat::ui
