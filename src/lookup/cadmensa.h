#pragma once

#include "lookup/lookupwindow.h"

class QPlainTextEdit;

namespace fat::lookup {

// Invoice messages: a two-digit code and a text of several lines, on a single page.
class Cadmensa : public LookupWindow
{
    Q_OBJECT
public:
    explicit Cadmensa(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();

    QPlainTextEdit *texto() const { return texto_; }
    bool presalva() override;

protected:
    void stateChanged() override;

private:
    QPlainTextEdit *texto_ = nullptr;
};

} // namespace fat::lookup
