/*
 * Turns a CT-e file picked by the clerk into the stored answer of the current record. The file is
 * loaded into the session's own CT-e list, the answer is copied out and the list emptied before a
 * transaction writes the answer. Messages to the clerk and changes to the dataset's editing state
 * wait until that transaction has ended.
 */
#include "app/base/ChaveCteProcessado.h"

#include <optional>
#include <string>

#include "app/base/ArquivoDoRegistroCTe.h"
#include "app/base/Prompter.h"
#include "app/base/SessaoFiscal.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/db/ConexaoBanco.h"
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
    // The list belongs to the session, so it is emptied first to make Items(0) the document of
    // this file and not one left by earlier work.
    lista.Clear();
    if (!lista.LoadFromFile(*arquivo, false, 1)) throw EROZuException("Nenhum CT-e foi lido de " + *arquivo);
    Progresso(3);
    // Both results are taken while Items(0) still exists; the Clear below removes it, and
    // everything after works from these copies.
    const std::optional<TAutorizacaoDoArquivo> resposta = RespostaDoArquivo(lista.Items(0).CTe);
    const std::string semResposta = resposta ? "" : TextoSemResposta(lista.Items(0).CTe);
    lista.Clear();
    // Marking the record as sent with an empty key and protocol would hide that it never was.
    if (!resposta) {
        Prompter().Mensagem("O arquivo " + *arquivo + " " + semResposta + "; o registro não foi alterado.");
        return;
    }
    // Only the answer's columns are written: what is typed in the window stays there, unstored.
    TRespostaGravada gravada;
    // A refusal comes back as a value in gravada, not as an exception, so it is read and told once
    // the transaction is over; only a real failure leaves through the exception.
    EmTransacao(nota.Conexao(), [&] {
        gravada = GravarAutorizacaoDoArquivo(Sessao.Modulo, nota, Sessao.Ambiente(), *resposta,
                                             "O registro não foi alterado.");
    });
    if (gravada.Desfecho == TRespostaGravada::TDesfecho::Recusada) {
        Prompter().Mensagem(gravada.Texto + ". O registro não foi alterado.");
        return;
    }
    MostrarColunasGravadas(nota, ColunasRespostaCTe);
    if (!nota.Editando()) nota.Edit();
    if (!gravada.Texto.empty()) Prompter().Mensagem(gravada.Texto);
    // Told only when the recording gave no text of its own, so the clerk does not get two messages
    // about one denial.
    if (resposta->Denegada && gravada.Desfecho == TRespostaGravada::TDesfecho::Gravada && gravada.Texto.empty())
        Prompter().Mensagem("O arquivo " + *arquivo + " traz a denegação do uso do CT-e " +
                            nota.FieldByName("NotaFiscal").AsString() + " pela SEFAZ (protocolo " +
                            resposta->Protocolo + "): o registro foi marcado com o uso denegado.");
}
