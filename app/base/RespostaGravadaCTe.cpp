#include "app/base/RespostaGravadaCTe.h"

#include <cctype>

#include "app/base/ChaveDeUmRegistroCTe.h"
#include "app/dados/AmbienteCTe.h"
#include "app/dados/EnviosCTe.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

std::string TextoGravadoResposta(const QVariant& Valor) { return Trim(Valor.toString().toStdString()); }

bool MarcadaNaResposta(const QVariant& Valor) { return TextoGravadoResposta(Valor) == "1"; }

// "O arquivo escolhido" at the start of a sentence.
std::string InicialDaFonte(std::string Texto) {
    if (!Texto.empty()) Texto[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Texto[0])));
    return Texto;
}

// "a autorização do CT-e 8 pela SEFAZ (protocolo P)", or its denial.
std::string RespostaNomeada(const TRespostaCTe& R) {
    return std::string(R.Denegada ? "a denegação do uso" : "a autorização") + " do CT-e " + R.Numero +
           " pela SEFAZ (protocolo " + R.Protocolo + ")";
}

// The marks of a record not yet recorded sent that the answer takes off, named with it; empty for none.
std::string MarcasRetiradasDaResposta(const TRespostaCTe& R, bool Cancelada, bool Inutilizada) {
    std::string marcas;
    if (Inutilizada)
        marcas =
            "como inutilizado (caixa \"Inutilizada\", que Inutilizar CTE marca quando a SEFAZ responde 102, "
            "número inutilizado)";
    if (Cancelada) marcas += std::string(marcas.empty() ? "" : " e ") + "como cancelado (caixa \"Cancelada\")";
    if (marcas.empty()) return "";
    return "O CT-e " + R.Numero + " estava marcado " + marcas + ", e " + R.Fonte + " traz " + RespostaNomeada(R) +
           ": o registro passa a guardar " + (R.Denegada ? "o uso denegado" : "a autorização") + ", e " +
           (Cancelada && Inutilizada ? "as marcas foram retiradas." : "a marca foi retirada.") +
           (Inutilizada ? " As duas respostas são da SEFAZ: confira nela a situação do número " + R.Numero + "." : "");
}

}  // namespace

TRespostaGravada GravarRespostaCTe(TConexaoBanco& Conexao, const QVariant& Registro, const TRespostaCTe& Resposta) {
    const auto linhas = Conexao.Consultar(
        "SELECT `Enviada`, `Chave_acesso`, `Protocolo`, `Cancelada`, `denegada`, `Inutilizada`, `tpamb` "
        "FROM `notassai` WHERE `INDEX` = ? FOR UPDATE",
        {Registro});
    if (linhas.empty()) throw EROZuException("O CT-e " + Resposta.Numero + " foi excluído do servidor.");
    const std::vector<QVariant>& l = linhas[0];
    TRespostaGravada gravada;
    if (const TOutrosDaChave outros = OutrosDaChave(Conexao, Registro, Resposta.Chave, Resposta.Protocolo);
        !outros.Vazio()) {
        gravada.Desfecho = TRespostaGravada::TDesfecho::Recusada;
        gravada.Texto = InicialDaFonte(Resposta.Fonte) + " traz " + RespostaNomeada(Resposta) + ", e " +
                        TextoOutrosDaChave(outros, Resposta.Chave, Resposta.Protocolo) +
                        (outros.Donos.empty() ? "" : ", não do registro " + Registro.toString().toStdString()) + ". " +
                        ConselhoOutrosDaChave(
                            outros, "o CT-e " + Resposta.Numero + " do registro " + Registro.toString().toStdString());
        return gravada;
    }
    // A record recorded sent under this protocol before it kept keys holds the same authorization.
    const std::string chave = TextoGravadoResposta(l[1]);
    const bool jaGravada = l[0].toInt() == 1 && TextoGravadoResposta(l[2]) == Resposta.Protocolo &&
                           (chave == Resposta.Chave || chave.empty());
    if (jaGravada) {
        gravada.Desfecho = TRespostaGravada::TDesfecho::JaGravada;
        if (MarcadaNaResposta(l[4]) && !Resposta.Denegada && Resposta.DaSefaz) {
            Conexao.Executar("UPDATE `notassai` SET `denegada` = '0' WHERE `INDEX` = ?", {Registro});
        } else if (MarcadaNaResposta(l[4]) != Resposta.Denegada) {
            gravada.Desfecho = TRespostaGravada::TDesfecho::Recusada;
            gravada.Texto = InicialDaFonte(Resposta.Fonte) + " traz " + RespostaNomeada(Resposta) +
                            ", e o registro do CT-e " + Resposta.Numero + " guarda " +
                            (Resposta.Denegada ? "a autorização" : "o uso denegado") + " dele com esse mesmo protocolo";
            return gravada;
        }
        gravada.CanceladaDepois = l[3].toInt() == 1;
        if (gravada.CanceladaDepois)
            gravada.Texto = InicialDaFonte(Resposta.Fonte) + " traz " + RespostaNomeada(Resposta) + ", e o CT-e " +
                            Resposta.Numero +
                            " foi cancelado depois: o registro continua cancelado, com o financeiro e os arquivos "
                            "como estavam.";
        if (chave.empty())
            Conexao.Executar("UPDATE `notassai` SET `Chave_acesso` = ? WHERE `INDEX` = ?",
                             {QString::fromStdString(Resposta.Chave), Registro});
        if (l[6].isNull() && Resposta.Ambiente)
            Conexao.Executar("UPDATE `notassai` SET `tpamb` = ? WHERE `INDEX` = ?",
                             {CodigoAmbiente(*Resposta.Ambiente), Registro});
    } else {
        std::string sql =
            "UPDATE `notassai` SET `Enviada` = 1, `denegada` = ?, `Cancelada` = 0, `Inutilizada` = 0, "
            "`Chave_acesso` = ?, `Protocolo` = ?";
        std::vector<QVariant> valores{QString(Resposta.Denegada ? "1" : "0"), QString::fromStdString(Resposta.Chave),
                                      QString::fromStdString(Resposta.Protocolo)};
        if (Resposta.Ambiente) {
            sql += ", `tpamb` = ?";
            valores.push_back(CodigoAmbiente(*Resposta.Ambiente));
        }
        for (const auto& [coluna, valor] : Resposta.Extras) {
            if (valor.typeId() == QMetaType::QString && valor.toString().isEmpty()) continue;
            if (Resposta.ExtrasSoVazias) {
                sql += ", `" + coluna + "` = IF(TRIM(COALESCE(`" + coluna + "`, '')) = '', ?, `" + coluna + "`)";
            } else {
                sql += ", `" + coluna + "` = ?";
            }
            valores.push_back(valor);
        }
        valores.push_back(Registro);
        Conexao.Executar(sql + " WHERE `INDEX` = ?", valores);
        gravada.Texto = MarcasRetiradasDaResposta(Resposta, l[3].toInt() == 1, l[5].toInt() == 1);
    }
    // The authority's answer recorded, the record is no longer being sent.
    EncerrarEnvioCTe(Conexao, Registro);
    return gravada;
}
