#include "app/cte/registro/ReimpressaoCTe.h"

#include <QVariant>

#include "app/base/ArquivoDoRegistroCTe.h"
#include "app/dados/AmbienteCTe.h"
#include "app/dados/EnviosCTe.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Excecoes.h"

namespace {

// The sentence for a document that is not the record's; empty when it is.
std::string Recusa(const TRegistroDoArquivo& R, const TDocumentoReimpresso& D) {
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
    if (Nota.FieldByName("INDEX").Value().isNull())
        throw EROZuException("O CT-e " + Nota.FieldByName("NotaFiscal").AsString() +
                             " desta janela ainda não foi gravado: clique em Gravar e depois em REIMPRIMIR. Nada foi "
                             "gravado.");
    const QString recibo = QString::fromStdString(Documento.Recibo);
    TReimpressaoDecidida decisao;
    EmTransacao(Nota.Conexao(), [&] {
        const TRegistroDoArquivo registro = TravarRegistroDoArquivo(Modulo, Nota, Ambiente, "nada foi gravado.");
        decisao.Numero = registro.Numero;
        decisao.Chave = registro.Chave;
        decisao.Recusa = Recusa(registro, Documento);
        if (!decisao.Recusa.empty()) return;
        Guardar();
        // The key and protocol held are the document's already; a receipt held stays.
        Nota.Conexao().Executar(
            "UPDATE `notassai` SET `Enviada` = 1, `denegada` = ?, `Inutilizada` = 0, `Chave_acesso` = ?, "
            "`Protocolo` = ?, `tpamb` = ?, `Recibo` = IF(TRIM(COALESCE(`Recibo`, '')) = '' AND ? <> '', ?, `Recibo`) "
            "WHERE `INDEX` = ?",
            {QString(Documento.Denegado ? "1" : "0"), QString::fromStdString(Documento.Chave),
             QString::fromStdString(Documento.Protocolo), CodigoAmbiente(Documento.Ambiente), recibo, recibo,
             Nota.FieldByName("INDEX").Value()});
        // The authority's answer recorded, the record is no longer being sent.
        EncerrarEnvioCTe(Nota.Conexao(), Nota.FieldByName("INDEX").Value());
        decisao.DoRegistro = true;
        decisao.Chave = Documento.Chave;
    });
    return decisao;
}
