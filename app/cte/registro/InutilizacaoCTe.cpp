#include "app/cte/registro/InutilizacaoCTe.h"

#include <algorithm>

#include "app/base/GravacoesCTe.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/ServicoChaveCTe.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/SituacaoCTe.h"
#include "app/cte/registro/AutorizacaoCTe.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/TextUtil.h"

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

// A record's mark of a send as it decides here: its key and station; empty for none.
std::string MarcaLida(const std::optional<TEnvioCTe>& Envio) {
    return Envio ? Envio->Chave + "|" + Envio->Estacao : std::string();
}

// The numbers of the records of Ocupados that Incluido takes.
template <class F>
std::vector<std::string> Numeros(const std::vector<TNumeroOcupadoCTe>& Ocupados, F&& Incluido) {
    std::vector<std::string> numeros;
    for (const TNumeroOcupadoCTe& o : Ocupados)
        if (Incluido(o)) numeros.push_back(o.Numero);
    return numeros;
}

// The key of a send voided over, kept on the record Numero: an authorization of it is still recorded.
std::string TextoChaveMantida(const std::string& Numero, const std::string& Chave) {
    return "A chave " + Chave + " do envio que ficou sem resposta fica no CT-e " + Numero + ": se a " +
           ServicoDaChaveCTe(Chave).Nome + " a autorizou, REIMPRIMIR com o arquivo " + Chave +
           "-cte.xml, ou \"Pegar chave de acesso no xml\" com o arquivo autorizado, registra a autorização no CT-e " +
           Numero + ".";
}

}  // namespace

bool TNumeroOcupadoCTe::operator==(const TNumeroOcupadoCTe& Outro) const {
    return Registro == Outro.Registro && Numero == Outro.Numero && MarcaLida(Envio) == MarcaLida(Outro.Envio) &&
           Enviada == Outro.Enviada && Chave == Outro.Chave && Protocolo == Outro.Protocolo &&
           Inutilizada == Outro.Inutilizada;
}

std::vector<TNumeroOcupadoCTe> TravarNumerosOcupadosCTe(TConexaoBanco& Conexao, const TFaixaInutilizacaoCTe& Faixa) {
    const std::string chave = SqlChaveLida("n.`Chave_acesso`");
    const std::string numero = "TRIM(n.`NotaFiscal`)";
    const std::string enviada = SqlAutorizacaoRegistrada("n");
    const TCondicaoCTeProprio proprio = CTeProprioDaSerie(Faixa.Serie, Faixa.CNPJ);
    const std::string selecao = "SELECT n.`INDEX`, n.`NotaFiscal`, " + enviada + ", e.`registro`, " + chave + ", " +
                                SqlChaveLida("n.`Protocolo`") +
                                ", n.`Inutilizada` = 1 FROM `notassai` n LEFT JOIN `envio_cte` e ON "
                                "e.`registro` = n.`INDEX` WHERE ((e.`registro` IS NOT NULL AND " +
                                ChaveNaFaixa("e.`chave`") + ") OR (" + enviada + " AND " + ChaveNaFaixa(chave) +
                                ") OR (NOT " + enviada + " AND n.`OP4` = ? AND " + numero +
                                " REGEXP '^[0-9]{1,18}$' AND CAST(" + numero + " AS UNSIGNED) BETWEEN ? AND ? AND " +
                                proprio.Sql + "))";
    std::vector<QVariant> valores = ValoresDaFaixa(Faixa);
    for (const QVariant& v : ValoresDaFaixa(Faixa)) valores.push_back(v);
    valores.insert(valores.end(), {QString::number(Faixa.Modelo), Faixa.Inicial, Faixa.Final});
    valores.insert(valores.end(), proprio.Valores.begin(), proprio.Valores.end());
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
        TNumeroOcupadoCTe o{linha[0], linha[1].toString().toStdString()};
        o.Enviada = linha[2].toBool();
        // A mark left on a record recorded sent is no pending send: the record counts as authorized.
        if (o.Enviada) {
            o.Chave = linha[4].toString().toStdString();
            o.Protocolo = linha[5].toString().toStdString();
        } else {
            if (!linha[3].isNull()) o.Envio = TravarEnvioCTe(Conexao, o.Registro);
            o.Inutilizada = linha[6].toBool();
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
        if (!o.Envio && !o.Enviada) {
            aviso += o.Inutilizada ? "O CT-e " + o.Numero +
                                         " não foi enviado e já está marcado como inutilizado (caixa \"Inutilizada\"). "
                                   : "O CT-e " + o.Numero +
                                         " está gravado e não foi enviado: inutilizado, ele fica marcado como "
                                         "inutilizado (caixa \"Inutilizada\") e não é mais enviado com esse número. ";
            continue;
        }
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

std::vector<TNumeroOcupadoCTe> GravarInutilizacaoCTe(TConexaoBanco& Conexao,
                                                     const std::vector<TNumeroOcupadoCTe>& Ocupados) {
    std::vector<TNumeroOcupadoCTe> gravados;
    EmTransacao(Conexao, [&] {
        gravados.clear();
        for (const TNumeroOcupadoCTe& o : Ocupados) {
            if (o.Enviada) continue;
            // The record first, then its mark, as every write of the record takes them.
            const auto linha = Conexao.Consultar(
                "SELECT " + SqlAutorizacaoRegistrada("notassai") + " FROM `notassai` WHERE `INDEX` = ? FOR UPDATE",
                {o.Registro});
            if (linha.empty() || linha[0][0].toBool()) continue;
            // A send begun since the question is the authority's to answer: its record is left as it is.
            if (MarcaLida(TravarEnvioCTe(Conexao, o.Registro)) != MarcaLida(o.Envio)) continue;
            if (o.Envio) {
                Conexao.Executar("UPDATE `notassai` SET `Inutilizada` = 1, `Chave_acesso` = ? WHERE `INDEX` = ?",
                                 {QString::fromStdString(o.Envio->Chave), o.Registro});
                EncerrarEnvioCTe(Conexao, o.Registro);  // the mark read under its lock just above
            } else {
                Conexao.Executar("UPDATE `notassai` SET `Inutilizada` = 1 WHERE `INDEX` = ?", {o.Registro});
            }
            gravados.push_back(o);
        }
    });
    return gravados;
}

std::string TextoInutilizacaoGravada(const std::string& Estado, const TFaixaInutilizacaoCTe& Faixa,
                                     const std::string& Resposta, const std::vector<TNumeroOcupadoCTe>& Ocupados,
                                     const std::vector<TNumeroOcupadoCTe>& Gravados) {
    std::string texto = Estado + ", inutilizou os números " + std::to_string(Faixa.Inicial) + " a " +
                        std::to_string(Faixa.Final) + " da série " + std::to_string(Faixa.Serie) + " (" + Resposta +
                        ").";
    const std::vector<std::string> naoEnviados = Numeros(Gravados, [](const auto& o) { return !o.Envio; });
    if (naoEnviados.size() == 1)
        texto += " O CT-e " + naoEnviados.front() +
                 " foi marcado como inutilizado (caixa \"Inutilizada\") e não é mais enviado com esse número.";
    else if (!naoEnviados.empty())
        texto += " Os CT-e " + EnumerarTexto(naoEnviados) +
                 " foram marcados como inutilizados (caixa \"Inutilizada\") e não são mais enviados com esses números.";
    for (const TNumeroOcupadoCTe& o : Gravados)
        if (o.Envio)
            texto += " O CT-e " + o.Numero +
                     " foi marcado como inutilizado (caixa \"Inutilizada\") e deixou de estar como enviado. " +
                     TextoChaveMantida(o.Numero, o.Envio->Chave);
    const std::vector<std::string> autorizados = Numeros(Ocupados, [](const auto& o) { return o.Enviada; });
    if (autorizados.size() == 1)
        texto += " O CT-e " + autorizados.front() + ", autorizado, continua como está.";
    else if (!autorizados.empty())
        texto += " Os CT-e " + EnumerarTexto(autorizados) + ", autorizados, continuam como estão.";
    const std::vector<std::string> mudados = Numeros(Ocupados, [&Gravados](const TNumeroOcupadoCTe& o) {
        return !o.Enviada && std::none_of(Gravados.begin(), Gravados.end(),
                                          [&o](const TNumeroOcupadoCTe& g) { return g.Registro == o.Registro; });
    });
    if (!mudados.empty())
        texto += (mudados.size() > 1 ? " Os CT-e " + EnumerarTexto(mudados) + " mudaram"
                                     : " O CT-e " + mudados.front() + " mudou") +
                 " no servidor depois da pergunta e não " + (mudados.size() > 1 ? "foram marcados" : "foi marcado") +
                 ": confira-" + (mudados.size() > 1 ? "os." : "o.");
    if (Ocupados.empty()) texto += " Nenhum CT-e desta empresa tem esses números.";
    return texto;
}

std::string RecusaInutilizadoCTe(const std::string& Numero, const std::string& Chave) {
    return "O CT-e " + Numero + " está marcado como inutilizado (caixa \"Inutilizada\"): o número " + Numero +
           " foi inutilizado na SEFAZ, ou marcado assim, e não é enviado de novo. Nada foi enviado. O serviço dele vai "
           "como um novo CT-e, com outro número (Incluir CTE), ou neste registro com outro número: troque o \"Numero "
           "CTE\" por um número livre, desmarque \"Inutilizada\", clique em Gravar e depois em GERAR CTE." +
           (Chave.empty() ? std::string() : " " + TextoChaveMantida(Numero, Chave));
}
