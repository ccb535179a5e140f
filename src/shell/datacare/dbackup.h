#pragma once

#include "shell/datacare/folderbackup.h"
#include "shell/datacare/carewindow.h"

#include <functional>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace fat::datacare {

// The backup window: copies the folder Dados or Comum to an archive in the folder the user
// picks (a removable medium or any folder), or restores it from there.
class Dbackup : public CareWindow
{
    Q_OBJECT
public:
    explicit Dbackup(QWidget *parent = nullptr);

    // A backup or a restore has run in this window.
    bool copiou() const { return copiou_; }

    // Where the next volume goes or comes from (2, 3, ...); empty cancels. By default the
    // user is asked to insert the medium and to confirm its folder.
    void setMediumChooser(std::function<QString(int volume)> chooser) { chooser_ = std::move(chooser); }
    // The room seam of the archive (tests).
    void setFreeSpace(std::function<qint64(const QString &)> freeSpace) { freeSpace_ = std::move(freeSpace); }

    QRadioButton *dados() const { return dados_; }
    QRadioButton *comum() const { return comum_; }
    QLineEdit *drive() const { return drive_; }
    QRadioButton *copia() const { return copia_; }
    QRadioButton *restaura() const { return restaura_; }
    QPushButton *executa() const { return executa_; }
    QPushButton *fecha() const { return fecha_; }

    void run();

    // "Insira a mídia número N (pasta de destino)." (or "de origem" for a restore).
    QString mediumPrompt(int volume) const;

private:
    QString askMedium(int volume);

    QRadioButton *dados_ = nullptr;
    QRadioButton *comum_ = nullptr;
    QLineEdit *drive_ = nullptr;
    QRadioButton *copia_ = nullptr;
    QRadioButton *restaura_ = nullptr;
    QPushButton *executa_ = nullptr;
    QPushButton *fecha_ = nullptr;
    QProgressBar *progress_ = nullptr;
    std::function<QString(int)> chooser_;
    std::function<qint64(const QString &)> freeSpace_;
    bool copiou_ = false;
};

} // namespace fat::datacare
