#pragma once

#include "documents/titles.h"
#include "titles/titlesearch.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace fat::titles {

// The window a title search moves: its title table by row id. The search holds it disabled
// while open and hands the chosen title back through here.
class TitleSearchCaller
{
public:
    virtual ~TitleSearchCaller() = default;
    // Makes the title of `id` current (false when the caller does not list it).
    virtual bool searchMoveTo(qint64 id) = 0;
    // Makes the caller's first title current, in its own order and filter.
    virtual void searchMoveFirst() = 0;
    // Shows the current title again.
    virtual void searchRefresh() = 0;
    virtual void setSearchCallerEnabled(bool enabled) = 0;
};

class TitleHitModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int PageSize = 64;
    // A page of the hits: those from `offset` on, at most `limit` of them.
    using Source = std::function<QList<TitleHit>(int offset, int limit)>;

    TitleHitModel(const QString &numberHeader, QObject *parent = nullptr);
    void setHits(QList<TitleHit> hits);
    // The hits read a page at a time as the grid scrolls to them; the first page now.
    void setSource(Source source);
    const QList<TitleHit> &hits() const { return hits_; }
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString numberHeader_;
    QList<TitleHit> hits_;
    Source source_;
    bool more_ = false;
};

// The title search pop-up: modeless over its caller, which it holds disabled with the main
// toolbar until Confirma closes it. Every change the user makes to the value searches and
// moves the caller to the first hit (to its first title when none).
class PesqTitles : public QWidget
{
    Q_OBJECT
public:
    PesqTitles(documents::TitleKind kind, TitleSearchCaller &caller, QWidget *parent = nullptr);
    ~PesqTitles() override;

    QComboBox *keys() const { return keys_; }
    QLineEdit *value() const { return value_; }
    QTableView *grid() const { return grid_; }
    TitleHitModel *hits() const { return model_; }
    bool pesquisou() const { return pesquisou_; }
    QPushButton *button(const QString &name) const;

    void search();
    void confirma();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void keyPicked(int index);
    void moveBy(int step);
    void moveToRow(int row);

    documents::TitleKind kind_;
    TitleSearchCaller &caller_;
    QComboBox *keys_ = nullptr;
    QLineEdit *value_ = nullptr;
    QTableView *grid_ = nullptr;
    TitleHitModel *model_ = nullptr;
    bool pesquisou_ = false;
    bool confirmed_ = false;
    bool holding_ = false;
};

class Pesqdp : public PesqTitles
{
    Q_OBJECT
public:
    explicit Pesqdp(TitleSearchCaller &caller, QWidget *parent = nullptr)
        : PesqTitles(documents::TitleKind::Duplicata, caller, parent) {}
};

class Pesqfich : public PesqTitles
{
    Q_OBJECT
public:
    explicit Pesqfich(TitleSearchCaller &caller, QWidget *parent = nullptr)
        : PesqTitles(documents::TitleKind::Ficha, caller, parent) {}
};

} // namespace fat::titles
