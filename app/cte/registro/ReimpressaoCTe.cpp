#include "app/cte/registro/ReimpressaoCTe.h"

#include <vector>

#include <QVariant>

#include "app/base/FinanceiroCTe.h"
#include "app/base/SessaoFiscal.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/module.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* ModeloCTe = "57";

std::string Texto(const QVariant& Valor) { return Trim(Valor.toString().toStdString()); }

// A number as its digits say it, without leading zeros ("001" and "1" are one series); the text as it is otherwise.
std::string Numero(const std::string& Texto) {
    int32_t numero = 0;
    return TentarTextoParaInteiro(Texto, numero) ? std::to_string(numero) : Texto;
}

// The record as the server holds it, and the company's CNPJ.
struct TRegistroLido {
    std::string Numero, Serie, Chave, Protocolo, CNPJ;
};

// The sentence for a document that is not the record's; empty when it is.
std::string Recusa(const TRegistroLido& R, TpcnTipoAmbiente Ambiente, const TDocumentoReimpresso& D) {
    const std::string numero = Numero(D.Chave.size() == 44 ? D.Chave.substr(25, 9) : "");
    const std::string serie = std::to_string(SerieDaChave(D.Chave));
    const std::string emitente = DocumentoEmitenteDaChave(D.Chave);
    const std::string modelo = ModeloDaChave(D.Chave);
    const std::string registro = "o CT-e " + R.Numero + " desta janela";
    std::string motivo;
    if (emitente != R.CNPJ || modelo != ModeloCTe || serie != Numero(R.Serie) || numero != Numero(R.Numero))
        motivo = "O arquivo escolhido é o " +
                 std::string(modelo == ModeloCTe ? "CT-e" : "documento de modelo " + modelo) + " " + numero +
                 " (série " + serie + ", chave " + D.Chave + ")" +
                 (emitente != R.CNPJ ? " do emitente de CNPJ " + emitente : "") + ", não " + registro + " (série " +
                 Numero(R.Serie) + ")";
    else if (!R.Chave.empty() && R.Chave != D.Chave)
        motivo = "O arquivo escolhido é o CT-e " + numero + " de chave " + D.Chave + ", e " + registro +
                 " guarda a chave " + R.Chave;
    else if (D.Ambiente != Ambiente)
        motivo = "A SEFAZ de " + std::string(NomeAmbiente(D.Ambiente)) + " respondeu pelo CT-e " + numero +
                 " do arquivo escolhido, e esta janela emite em " + NomeAmbiente(Ambiente) +
                 ": o arquivo não é o documento do CT-e " + R.Numero + " desta janela";
    else if (D.Protocolo.empty())
        motivo = "A SEFAZ não dá o CT-e " + numero + " do arquivo escolhido como autorizado (" +
                 std::to_string(D.cStat) + " - " + D.xMotivo + ")";
    else if (!R.Protocolo.empty() && R.Protocolo != D.Protocolo)
        motivo = "A SEFAZ autorizou o CT-e " + numero + " do arquivo escolhido com o protocolo " + D.Protocolo +
                 ", e " + registro + " guarda o protocolo " + R.Protocolo + ": o arquivo não é o documento dele";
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
    const std::string cnpj = CNPJCPFLimpo(LerEmpresaConectada(Modulo).FieldByName("CNPJ").AsString());
    const QString recibo = QString::fromStdString(Documento.Recibo);
    TReimpressaoDecidida decisao;
    EmTransacao(Nota.Conexao(), [&] {
        const std::vector<QVariant> linha = TravarNota(
            Nota, std::vector<std::string>{"NotaFiscal", "Serie", "Chave_acesso", "Protocolo"}, "nada foi gravado.");
        const TRegistroLido registro{Texto(linha[0]), Texto(linha[1]), Texto(linha[2]), Texto(linha[3]), cnpj};
        decisao.Numero = registro.Numero;
        decisao.Chave = registro.Chave;
        decisao.Recusa = Recusa(registro, Ambiente, Documento);
        if (!decisao.Recusa.empty()) return;
        Guardar();
        // The key and protocol held are the document's already; a receipt held stays.
        Nota.Conexao().Executar(
            "UPDATE `notassai` SET `Enviada` = 1, `Inutilizada` = 0, `Chave_acesso` = ?, `Protocolo` = ?, "
            "`Recibo` = IF(TRIM(COALESCE(`Recibo`, '')) = '' AND ? <> '', ?, `Recibo`) WHERE `INDEX` = ?",
            {QString::fromStdString(Documento.Chave), QString::fromStdString(Documento.Protocolo), recibo, recibo,
             Nota.FieldByName("INDEX").Value()});
        // The authority's answer recorded, the record is no longer being sent.
        EncerrarEnvioCTe(Nota.Conexao(), Nota.FieldByName("INDEX").Value());
        decisao.DoRegistro = true;
        decisao.Chave = Documento.Chave;
    });
    return decisao;
}
