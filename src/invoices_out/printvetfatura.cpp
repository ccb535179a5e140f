// The six installment rows an invoice form prints, from the titles service.
#include "documents/titles.h"
#include "invoices_out/printfatura.h"

namespace fat::invoices_out {

Fatura vetfatura(data::Database &db, const QString &empr, const QString &nota)
{
    const documents::Fatura rows = documents::TitlesService(db).Verfatura(empr, nota);
    Fatura out;
    for (size_t k = 0; k < out.size(); ++k)
        out[k] = {rows[k].numero, rows[k].valor, rows[k].vcto};
    return out;
}

} // namespace fat::invoices_out
