#include "app/base/ChaveCteProcessado.h"

#include <optional>
#include <string>

#include "app/base/Prompter.h"
#include "app/base/SessaoFiscal.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/rtl/Excecoes.h"

void LerChaveCteProcessado(const TSessaoFiscal& Sessao, const std::function<void(int)>& Progresso) {
    Progresso(1);
    TDataSet& nota = Sessao.Modulo.DataSet("tblnota");
    if (!nota.Active()) nota.Open();
    TDataSet& itens = Sessao.Modulo.DataSet("tblitensnota");
    if (!itens.Active()) itens.Open();
    const std::string pasta = Sessao.Pastas().CTe;
    Progresso(2);
    const std::optional<std::string> arquivo = Prompter().AbrirArquivo(
        "Selecione a CTE", pasta,
        "Arquivos cte (*-cte.XML)|*-cte.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*", "");
    if (!arquivo) return;

    cte::TConhecimentos& lista = Sessao.CTe.Conhecimentos();
    lista.Clear();
    if (!lista.LoadFromFile(*arquivo, false, 1)) throw EROZuException("Nenhum CT-e foi lido de " + *arquivo);
    Progresso(3);
    const auto& lido = lista.Items(0).CTe;
    const std::string chave = lido.procCTe.chCTe;
    const std::string protocolo = lido.procCTe.nProt;
    const std::string numero = std::to_string(lido.ide.nCT);
    lista.Clear();
    // Marking the record as sent with an empty key and protocol would hide that it never was.
    if (protocolo.empty()) {
        Prompter().Mensagem("O arquivo " + *arquivo +
                            " não tem o protocolo de autorização do CT-e; o registro não foi alterado.");
        return;
    }
    // Another CT-e's key would mark this record as sent when it was not.
    const std::string doRegistro = nota.FieldByName("NotaFiscal").AsString();
    if (numero != doRegistro) {
        Prompter().Mensagem("O arquivo " + *arquivo + " é do CT-e " + numero + ", e o registro atual é o CT-e " +
                            doRegistro + "; o registro não foi alterado.");
        return;
    }
    nota.Edit();
    nota.FieldByName("Chave_acesso").SetAsString(chave);
    nota.FieldByName("Protocolo").SetAsString(protocolo);
    nota.FieldByName("Enviada").SetAsString("1");
    try {
        nota.Post();
    } catch (const std::exception&) {
        nota.Cancel();
    }
    // Read again on the same record, which stays the one shown and edited.
    nota.Refresh();
    nota.Edit();
}
