/*
 * Decides whether a voided number leaves a CT-e record without a receivable, and words the notice
 * about it. LerNumeroInutilizadoCTe gathers the signs of a voiding; InutilizadoSemReceber locks
 * the stored row, reads those signs from its columns and leaves at the first reason to keep the
 * receivable. The order of its tests is the rule itself: authorization beats the box, and the box
 * beats a send under way and the ownership of the CT-e.
 */
#include "app/base/NumeroInutilizadoCTe.h"

#include <vector>

#include "app/base/InutilizacaoRegistradaCTe.h"
#include "app/dados/AutorizacaoRegistrada.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"

namespace {

// Whether the stored record Registro is one of the company's own CT-e (CondicaoCTeDaEmpresa) as the server holds it.
bool CTeDaEmpresa(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& CnpjEmpresa) {
    const TCondicaoSql daEmpresa = CondicaoCTeDaEmpresa(CnpjEmpresa);
    // The values follow the placeholders of the statement: Registro for `INDEX` comes first, then
    // those of the company's condition in its own order.
    std::vector<QVariant> valores{Registro};
    valores.insert(valores.end(), daEmpresa.Valores.begin(), daEmpresa.Valores.end());
    return !Conexao.Consultar("SELECT 1 FROM `notassai` WHERE `INDEX` = ? AND " + daEmpresa.Sql, valores).empty();
}

}  // namespace

TNumeroInutilizadoCTe LerNumeroInutilizadoCTe(TConexaoBanco& Conexao, const QVariant& Registro,
                                              const std::string& Serie, const std::string& Numero, bool Marcada,
                                              TpcnTipoAmbiente Ambiente) {
    // The order is that of the fields of TNumeroInutilizadoCTe: box, recorded voiding, key.
    return {Marcada, InutilizacaoDoRegistroCTe(Conexao, Serie, Numero, Ambiente),
            ChaveInutilizadaDoRegistroCTe(Conexao, Registro, Serie, Numero)};
}

TNumeroInutilizadoCTe LerNumeroInutilizadoCTe(TDataSet& Nota, bool Marcada, TpcnTipoAmbiente Ambiente) {
    return LerNumeroInutilizadoCTe(Nota.Conexao(), Nota.FieldByName("INDEX").Value(),
                                   Nota.FieldByName("Serie").AsString(), Nota.FieldByName("NotaFiscal").AsString(),
                                   Marcada, Ambiente);
}

std::optional<TNumeroInutilizadoCTe> InutilizadoSemReceber(TConexaoBanco& Conexao, const QVariant& Registro,
                                                           const std::string& CnpjEmpresa, TpcnTipoAmbiente Ambiente) {
    if (Registro.isNull()) return std::nullopt;
    // The row lock lasts until the caller's transaction ends, so the authorization, the box and
    // the number cannot change between this reading and what the caller writes because of it.
    const auto linhas = Conexao.Consultar(
        "SELECT `Enviada`, `Chave_acesso`, `Inutilizada`, `Serie`, `NotaFiscal` FROM `notassai` WHERE `INDEX` = ? "
        "FOR UPDATE",
        {Registro});
    if (linhas.empty()) return std::nullopt;
    const std::vector<QVariant>& l = linhas[0];
    // Tested before the box: an authorized record keeps its receivable even with "Inutilizada"
    // ticked.
    if (AutorizacaoRegistrada(l[0], l[1])) return std::nullopt;
    const std::string serie = l[3].toString().toStdString(), numero = l[4].toString().toStdString();
    // Only a stored 1 counts as ticked; a NULL column converts to 0 and reads as unticked.
    TNumeroInutilizadoCTe n = LerNumeroInutilizadoCTe(Conexao, Registro, serie, numero, l[2].toInt() == 1, Ambiente);
    if (n.Marcada) return n;  // the box alone, whatever the record
    // A key found in Chave is not enough by itself: without the box or a recorded voiding of the
    // number, the record keeps its receivable.
    if (!n.Inutilizacao) return std::nullopt;
    // A send under way is decided by the authority's answer about its key, before the voiding of its number.
    if (TravarEnvioCTe(Conexao, Registro) || !CTeDaEmpresa(Conexao, Registro, CnpjEmpresa)) return std::nullopt;
    return n;
}

std::optional<TNumeroInutilizadoCTe> InutilizadoSemReceber(Tfrmmodule& Modulo, const QVariant& Registro,
                                                           TpcnTipoAmbiente Ambiente) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    // The field is read only when the company dataset is open and has a row.
    const std::string cnpj = empresa.Active() && !empresa.IsEmpty() ? empresa.FieldByName("CNPJ").AsString() : "";
    return InutilizadoSemReceber(Modulo.zconection_talvi, Registro, cnpj, Ambiente);
}

std::string AvisoNumeroInutilizadoCTe(const std::string& Numero, const TInutilizacaoCTe& Inutilizacao, bool Marcada) {
    // The step about "Inutilizada" is added only for a ticked box, because the box alone keeps the
    // record voided even after it gets a free number.
    return "O número " + Numero + " do CT-e foi " + TextoInutilizacaoRegistrada(Inutilizacao) +
           ", e um número inutilizado não é enviado de novo: o CT-e " + Numero +
           " fica sem financeiro enquanto tiver esse número. Para emiti-lo neste registro, troque o \"Numero CTE\" "
           "por um número livre, " +
           std::string(Marcada ? "desmarque \"Inutilizada\", " : "") +
           "clique em Gravar (o financeiro dele é feito com o novo número) e depois em GERAR CTE.";
}
