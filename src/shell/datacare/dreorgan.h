/*
 * Declares the reorganisation window, its widgets and what its last run left behind for callers to
 * read.
 */
#pragma once

#include "shell/datacare/reorganizer.h"
#include "shell/datacare/carewindow.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace fat::datacare {

// The reorganisation window: checks, re-indexes and compacts the program's database.
class Dreorgan : public CareWindow
{
    Q_OBJECT
public:
    explicit Dreorgan(QWidget *parent = nullptr);

    // False until a run() has got as far as reorganising and has ended; it says nothing about
    // problems, which lastFindings() holds.
    bool reorgan() const { return reorgan_; }
    QList<ReorgFinding> lastFindings() const { return findings_; }
    QPushButton *executa() const { return executa_; }
    QPushButton *fecha() const { return fecha_; }
    QLabel *nome1() const { return nome1_; }

    void run();

private:
    QPushButton *executa_ = nullptr;
    QPushButton *fecha_ = nullptr;
    QLabel *nome1_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QList<ReorgFinding> findings_;
    bool reorgan_ = false;
};

} // namespace fat::datacare
