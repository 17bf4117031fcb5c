/*
 * Decides whether a reprinted CT-e file belongs to the record in the window and, if so, completes
 * that record. ConcluirRegistroReimpresso locks the record, asks Recusa whether the document is
 * its own, records the authority's answer and then has the caller keep the file. All of this
 * happens in one transaction. Refusals come back as sentences in the result, while an unsaved
 * record raises.
 */
#include "app/cte/registro/ReimpressaoCTe.h"

#include <QVariant>

#include "app/base/ArquivoDoRegistroCTe.h"
#include "app/base/RespostaGravadaCTe.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Excecoes.h"

namespace {

// The sentence for a document that is not the record's; empty when it is.
std::string Recusa(const TRegistroDoArquivo& R, const TDocumentoReimpresso& D) {
    // Ownership is judged first, so a file of another CT-e is named as such even when it has no
    // protocol either.
    std::string motivo = RecusaDoArquivo(R, {D.Chave, D.Ambiente, D.Protocolo, true, D.Denegado});
    if (motivo.empty() && D.Protocolo.empty())
        motivo = "A SEFAZ não dá o CT-e " + R.Numero + " do arquivo escolhido como autorizado nem como denegado (" +
                 std::to_string(D.cStat) + " - " + D.xMotivo + ")";
    if (motivo.empty()) return "";
    return motivo + ". O DACTE foi impresso, e nada foi gravado no CT-e " + R.Numero + ".";
}

}  // namespace

TReimpressaoDecidida ConcluirRegistroReimpresso(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                                                const TDocumentoReimpresso& Documento,
                                                const std::function<void()>& Guardar) {
    // Without an INDEX there is no stored row to lock, so this is checked before the transaction
    // opens.
    if (Nota.FieldByName("INDEX").Value().isNull())
        throw EROZuException("O CT-e " + Nota.FieldByName("NotaFiscal").AsString() +
                             " desta janela ainda não foi gravado: clique em Gravar e depois em REIMPRIMIR. Nada foi "
                             "gravado.");
    TReimpressaoDecidida decisao;
    EmTransacao(Nota.Conexao(), [&] {
        const TRegistroDoArquivo registro = TravarRegistroDoArquivo(Modulo, Nota, Ambiente, "nada foi gravado.");
        // Set before the refusal test, so a refused result still carries the record's number and
        // key.
        decisao.Numero = registro.Numero;
        decisao.Chave = registro.Chave;
        decisao.Recusa = Recusa(registro, Documento);
        // Leaves only the transaction's body; the function goes on to return decisao with
        // DoRegistro false.
        if (!decisao.Recusa.empty()) return;
        const TRespostaCTe resposta{.Numero = registro.Numero,
                                    .Chave = Documento.Chave,
                                    .Protocolo = Documento.Protocolo,
                                    .Denegada = Documento.Denegado,
                                    .Ambiente = Documento.Ambiente,
                                    .Fonte = "a resposta da SEFAZ à consulta do arquivo escolhido",
                                    .Extras = {{"Recibo", QString::fromStdString(Documento.Recibo)}},
                                    .ExtrasSoVazias = true};
        const TRespostaGravada gravada = GravarRespostaCTe(Nota.Conexao(), Nota.FieldByName("INDEX").Value(), resposta);
        // A record that keeps a cancellation, or refuses the other status, takes nothing, its files included.
        if (gravada.Desfecho == TRespostaGravada::TDesfecho::Recusada || gravada.CanceladaDepois) {
            decisao.Recusa = gravada.Texto + (gravada.CanceladaDepois ? "" : ".") +
                             " O DACTE foi impresso, e nada foi gravado no CT-e " + registro.Numero + ".";
            return;
        }
        // Runs inside the transaction and before DoRegistro is set: if it throws, no result
        // reports the record as completed.
        Guardar();
        decisao.DoRegistro = true;
        decisao.Chave = Documento.Chave;
        decisao.Aviso = gravada.Texto;
    });
    return decisao;
}
