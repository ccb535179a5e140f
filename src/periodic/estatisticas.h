#pragma once

#include "periodic/periodframe.h"
#include "periodic/salesstats.h"

class QComboBox;

namespace fat::periodic {

// estatpro, estatcat and estatluc: the sales statistics' selection windows. The main toolbar
// stays enabled while they are open.
class Estatisticas : public SelectionWindow
{
    Q_OBJECT
public:
    explicit Estatisticas(StatsKind kind, QWidget *parent = nullptr);

    StatsKind kind() const { return kind_; }
    QComboBox *natini() const { return natini_; }
    QComboBox *natfim() const { return natfim_; }
    QComboBox *categoria() const { return cate_; }
    DateBox *dataini() const { return dataini_; }
    DateBox *datafim() const { return datafim_; }

    bool selection(StatsSelection &s);
    void opcao_impressao(bool preview) override;
    void resetLists() override;

private:
    StatsKind kind_;
    QComboBox *natini_, *natfim_, *cate_;
    DateBox *dataini_, *datafim_;
};

} // namespace fat::periodic
