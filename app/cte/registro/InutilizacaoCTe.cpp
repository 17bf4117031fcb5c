#include "app/cte/registro/InutilizacaoCTe.h"

#include "app/base/GravacoesCTe.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/ServicoChaveCTe.h"
#include "app/base/SessaoFiscal.h"
#include "app/cte/registro/AutorizacaoCTe.h"
#include "platform/db/ConexaoBanco.h"

namespace {

constexpr int NumeroUtilizado = 241;
constexpr int Inutilizado = 102;
constexpr int JaInutilizado = 682;

// The condition that the key in the SQL expression Chave names the range's company, model, series and one of its
// numbers (the key's digits 7-20, 21-22, 23-25 and 26-34), with its values.
std::string ChaveNaFaixa(const std::string& Chave) {
    return "(CHAR_LENGTH(" + Chave + ") = 44 AND SUBSTRING(" + Chave + ", 7, 14) = ? AND SUBSTRING(" + Chave +
           ", 21, 2) = ? AND CAST(SUBSTRING(" + Chave + ", 23, 3) AS UNSIGNED) = ? AND CAST(SUBSTRING(" + Chave +
           ", 26, 9) AS UNSIGNED) BETWEEN ? AND ?)";
}
std::vector<QVariant> ValoresDaFaixa(const TFaixaInutilizacaoCTe& Faixa) {
    return {QString::fromStdString(Faixa.CNPJ), QString::number(Faixa.Modelo), Faixa.Serie, Faixa.Inicial, Faixa.Final};
}

// "à SVC-SP, em homologação, com a chave …"
std::string EnviadoCom(const TEnvioCTe& Envio) {
    return "à " + ServicoDaChaveCTe(Envio.Chave).Nome +
           (Envio.Ambiente ? std::string(", em ") + NomeAmbiente(*Envio.Ambiente) + "," : std::string()) +
           " com a chave " + Envio.Chave;
}

}  // namespace

bool TNumeroOcupadoCTe::operator==(const TNumeroOcupadoCTe& Outro) const {
    const auto marca = [](const std::optional<TEnvioCTe>& E) {
        return E ? E->Chave + "|" + E->Estacao : std::string();
    };
    return Registro == Outro.Registro && marca(Envio) == marca(Outro.Envio) && Chave == Outro.Chave &&
           Protocolo == Outro.Protocolo;
}

std::vector<TNumeroOcupadoCTe> TravarNumerosOcupadosCTe(TConexaoBanco& Conexao, const TFaixaInutilizacaoCTe& Faixa) {
    const std::string chave = "TRIM(COALESCE(n.`Chave_acesso`, ''))";
    const std::string selecao = "SELECT n.`INDEX`, n.`NotaFiscal`, n.`Enviada` = 1, e.`registro`, " + chave +
                                ", TRIM(COALESCE(n.`Protocolo`, '')) FROM `notassai` n LEFT JOIN `envio_cte` e ON "
                                "e.`registro` = n.`INDEX` WHERE ((e.`registro` IS NOT NULL AND " +
                                ChaveNaFaixa("e.`chave`") + ") OR (n.`Enviada` = 1 AND " + ChaveNaFaixa(chave) + "))";
    std::vector<QVariant> valores = ValoresDaFaixa(Faixa);
    for (const QVariant& v : ValoresDaFaixa(Faixa)) valores.push_back(v);
    // The rows found first, then read again under their lock by their key: no other row of the table waits.
    std::string registros;
    std::vector<QVariant> travados = valores;
    for (const auto& linha : Conexao.Consultar(selecao, valores)) {
        registros += registros.empty() ? "?" : ", ?";
        travados.push_back(linha[0]);
    }
    if (registros.empty()) return {};
    std::vector<TNumeroOcupadoCTe> ocupados;
    for (const auto& linha : Conexao.Consultar(selecao + " AND n.`INDEX` IN (" + registros +
                                                   ") ORDER BY CAST(n.`NotaFiscal` AS UNSIGNED), n.`INDEX` FOR UPDATE",
                                               travados)) {
        TNumeroOcupadoCTe o{linha[0], linha[1].toString().toStdString(), std::nullopt, "", ""};
        // A mark left on a record recorded sent is no pending send: the record counts as authorized.
        if (!linha[2].toBool() && !linha[3].isNull())
            o.Envio = TravarEnvioCTe(Conexao, o.Registro);
        else {
            o.Chave = linha[4].toString().toStdString();
            o.Protocolo = linha[5].toString().toStdString();
        }
        ocupados.push_back(std::move(o));
    }
    return ocupados;
}

std::string RecusaInutilizacaoCTe(const std::vector<TNumeroOcupadoCTe>& Ocupados, TpcnTipoAmbiente Ambiente,
                                  const std::string& Estacao) {
    for (const TNumeroOcupadoCTe& o : Ocupados) {
        if (!o.Envio) continue;
        const TEnvioCTe& envio = *o.Envio;
        if (EnvioEmCursoEmOutraEstacao(envio, Estacao)) return TextoEnvioEmCurso(o.Numero, envio, Estacao);
        const std::string marcado = "O CT-e " + o.Numero + " está marcado como enviado " + EnviadoCom(envio);
        if (!envio.Ambiente)
            return marcado +
                   ", e a marca não diz se esse envio foi ao ambiente de produção ou ao de homologação: nada foi "
                   "enviado. Clique em GERAR CTE no CT-e " +
                   o.Numero + " para que a chave seja consultada onde foi enviada.";
        if (*envio.Ambiente != Ambiente)
            return marcado + ", e as configurações desta janela estão em " + NomeAmbiente(Ambiente) +
                   ": nada foi enviado. O número só é liberado inutilizado no ambiente daquele envio: escolha " +
                   NomeAmbiente(*envio.Ambiente) + " nas configurações e clique em Inutilizar CTE de novo.";
    }
    return "";
}

std::string AvisoInutilizacaoCTe(const std::vector<TNumeroOcupadoCTe>& Ocupados) {
    std::string aviso;
    for (const TNumeroOcupadoCTe& o : Ocupados) {
        if (!o.Envio) {
            aviso += "O CT-e " + o.Numero + " está autorizado com a chave " + o.Chave + TextoProtocolo(o.Protocolo) +
                     ": um número autorizado não pode ser inutilizado, e a SEFAZ recusa o pedido. ";
            continue;
        }
        const TServicoCTe servico = ServicoDaChaveCTe(o.Envio->Chave);
        aviso += "O CT-e " + o.Numero + " está marcado como enviado " + EnviadoCom(*o.Envio) +
                 ", e nenhuma resposta sobre essa chave liberou o número. Um número que a " + servico.Nome +
                 " autorizou não deve ser inutilizado: se ela o autorizou, o CT-e " + o.Numero + " vale" +
                 (servico.SVC()
                      ? ", e a " + AutoridadeDoEstadoCTe(o.Envio->Chave).Nome + " recebe dela essa autorização depois"
                      : std::string()) +
                 ". Inutilizado, o CT-e " + o.Numero +
                 " fica marcado como inutilizado (caixa \"Inutilizada\") e deixa de estar como enviado. ";
    }
    return aviso;
}

bool NumeroJaUtilizado(int cStat) { return cStat == NumeroUtilizado; }

bool FaixaInutilizada(int cStat) { return cStat == Inutilizado || cStat == JaInutilizado; }

std::vector<std::string> GravarInutilizacaoCTe(TConexaoBanco& Conexao, const std::vector<TNumeroOcupadoCTe>& Ocupados) {
    std::vector<std::string> gravados;
    EmTransacao(Conexao, [&] {
        gravados.clear();
        for (const TNumeroOcupadoCTe& o : Ocupados) {
            if (!o.Envio) continue;
            const std::optional<TEnvioCTe> marca = TravarEnvioCTe(Conexao, o.Registro);
            if (!marca || marca->Chave != o.Envio->Chave || marca->Estacao != o.Envio->Estacao) continue;
            if (Conexao.Executar(
                    "UPDATE `notassai` SET `Inutilizada` = 1 WHERE `INDEX` = ? AND COALESCE(`Enviada`, 0) <> 1",
                    {o.Registro}) > 0)
                gravados.push_back(o.Numero);
            EncerrarEnvioCTe(Conexao, o.Registro);  // the mark read under its lock just above
        }
    });
    return gravados;
}
