// What the SINTEGRA window's XML imports share: the issuers' regime, the NF-e file and the import's transaction.

#include "app/backoffice/sintegra/SINTEGRA.h"

#include "app/backoffice/sintegra/LeituraNFe.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SessaoFiscal.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Excecoes.h"

// Gives the imports their common steps: the regime is asked until an answer is not empty and then
// kept, a chosen file becomes a loaded note, and the database writes run as one transaction whose
// failure also resets the open tables.
std::string TFRMSINTEGRA::Regime() {
    if (regime_.empty()) regime_ = Maiusculas(Prompter().PerguntarTexto("Informe regime", "Regime", "").value_or(""));
    return regime_;
}

// Null means the clerk cancelled the file box, so callers test it first; the note returned is not
// theirs to free.
const nfe::TNFe* TFRMSINTEGRA::CarregarNFe(const std::string& Filtro) {
    const auto arquivo = Prompter().AbrirArquivo("Selecione a NFE", "", Filtro, "");
    if (!arquivo) return nullptr;
    nfe::TNotasFiscais* notas = SessaoDaJanela(this).NotasFiscais;
    if (!notas) throw EROZuException("A lista de NF-e da janela principal não está disponível.");
    return &LerNFeImportada(*notas, *arquivo);
}

void TFRMSINTEGRA::EmTransacaoImportacao(const std::function<void()>& Passos) {
    try {
        EmTransacao(modulo_.zconection_talvi, Passos);
    } catch (...) {
        // After a failure the open tables may still hold pending edits and undone rows, so they
        // are cancelled and reread before the error goes on.
        for (const char* nome :
             {"tblitensnota", "tblnota", "tbltransp", "tblclientes", "tblestoque", "tblprod", "tblmatforn", "query2"}) {
            TDataSet& ds = DS(nome);
            if (!ds.Active()) continue;
            Tentar([&ds] {
                ds.Cancel();
                ds.Refresh();
            });
        }
        throw;
    }
}
