/*
 * Declares a data-care window with a year box, start and close buttons, a progress bar and a
 * status label, plus the ArchivePurge result it keeps for callers.
 */
#pragma once

#include "shell/datacare/archivepurge.h"
#include "shell/datacare/carewindow.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace fat::datacare {

// "Arquivo morto": deletes every invoice and order of the reference year and earlier.
class Arqmorto : public CareWindow
{
    Q_OBJECT
public:
    explicit Arqmorto(QWidget *parent = nullptr);

    QSpinBox *ano() const { return ano_; }
    QLabel *status() const { return status_; }
    // Static and given all it needs as an argument, so the text can be had without opening a
    // window.
    static QString statusText(const ArchivePurge::Progress &p);
    QPushButton *inicia() const { return inicia_; }
    QPushButton *fecha() const { return fecha_; }
    ArchivePurge::Result lastResult() const { return result_; }

    void run();

private:
    QSpinBox *ano_ = nullptr;
    QPushButton *inicia_ = nullptr;
    QPushButton *fecha_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QLabel *status_ = nullptr;
    ArchivePurge::Result result_;
};

} // namespace fat::datacare
