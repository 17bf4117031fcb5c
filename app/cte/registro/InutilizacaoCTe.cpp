#include "app/cte/registro/InutilizacaoCTe.h"

#include <algorithm>

#include "app/base/GravacoesCTe.h"
#include "app/base/InutilizacaoRegistradaCTe.h"
#include "app/base/InutilizadoNaMesa.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/ServicoChaveCTe.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/SituacaoCTe.h"
#include "app/cte/registro/AutorizacaoCTe.h"
#include "app/cte/registro/MarcaInutilizadaCTe.h"
#include "app/dados/AjusteTabelas.h"
#include "app/dados/InutilizacoesCTe.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/SerieDocumento.h"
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

// The stored numbers of the records of Desfechos that Incluido takes.
template <class F>
std::vector<std::string> Numeros(const std::vector<TDesfechoOcupadoCTe>& Desfechos, F&& Incluido) {
    std::vector<std::string> numeros;
    for (const TDesfechoOcupadoCTe& d : Desfechos)
        if (Incluido(d)) numeros.push_back(d.Agora->Numero);
    return numeros;
}

// The key of a send voided over, kept on the record Numero: an authorization of it is still recorded.
std::string TextoChaveMantida(const std::string& Numero, const std::string& Chave) {
    return "A chave " + Chave + " do envio que ficou sem resposta fica no CT-e " + Numero + ": se a " +
           ServicoDaChaveCTe(Chave).Nome + " a autorizou, REIMPRIMIR com o arquivo " + Chave +
           "-cte.xml, ou \"Pegar chave de acesso no xml\" com o arquivo autorizado, registra a autorização no CT-e " +
           Numero + ".";
}

// What the question says of the finance of the record O, which the voiding deletes: empty when it has none to delete.
std::string AvisoFinanceiro(const TNumeroOcupadoCTe& O) {
    if (O.Enviada || O.Financeiro.Apagadas.empty()) return "";
    return "O financeiro do CT-e " + O.Numero + " é excluído: " + TextoParcelasCTe(O.Financeiro.Apagadas) +
           (O.Financeiro.Ficaram.empty()
                ? std::string()
                : ", e fica o que já foi quitado no financeiro: " + TextoParcelasCTe(O.Financeiro.Ficaram)) +
           ". ";
}

// What the clerk is told of the finance of the record D marked, once the voiding dealt with it.
std::string TextoFinanceiro(const TDesfechoOcupadoCTe& D) {
    const std::string numero = D.Agora->Numero;
    if (!D.FinanceiroAdiado.empty())
        return " O financeiro do CT-e " + numero + " não foi excluído agora (" + D.FinanceiroAdiado +
               "): ele é excluído quando o CT-e " + numero + " for gravado de novo.";
    if (!D.Financeiro) return "";
    const TFinanceiroInutilizadoCTe& f = *D.Financeiro;
    std::string texto;
    if (f.Apagou && !f.Apagadas.empty())
        texto += " O financeiro do CT-e " + numero + " foi excluído: " + TextoParcelasCTe(f.Apagadas) + ".";
    if (!f.Ficaram.empty())
        texto += " Do CT-e " + numero + " ficou no movimento " + f.Movimento.toString().toStdString() +
                 " o que foi quitado no financeiro: " + TextoParcelasCTe(f.Ficaram) + ". " + QuitadoDoInutilizadoFica;
    return texto;
}

// The columns a record of the range is read with, from `notassai` n and its mark `envio_cte` e.
std::string SelecaoOcupados() {
    return "SELECT n.`INDEX`, n.`NotaFiscal`, " + SqlAutorizacaoRegistrada("n") + ", e.`registro`, " +
           "COALESCE(n.`Chave_acesso`, ''), COALESCE(n.`Protocolo`, '')" +
           ", n.`Inutilizada` = 1, TRIM(COALESCE(n.`Serie`, '')), n.`movimento` FROM `notassai` n LEFT JOIN "
           "`envio_cte` e ON "
           "e.`registro` = n.`INDEX` WHERE ";
}

// The condition that a row of `notassai` n, with its mark `envio_cte` e, holds a number of Faixa: its mark's key, or
// its key when it is recorded sent, names the range's company, model, series and one of its numbers; or, not recorded
// sent, it is one of the company's own CT-e (CondicaoCTeDaEmpresa) of the range's model, series and numbers.
TCondicaoSql CondicaoDaFaixa(const TFaixaInutilizacaoCTe& Faixa) {
    const std::string enviada = SqlAutorizacaoRegistrada("n");
    TCondicaoSql c{"((e.`registro` IS NOT NULL AND " + ChaveNaFaixa("e.`chave`") + ") OR (" + enviada + " AND " +
                       ChaveNaFaixa("COALESCE(n.`Chave_acesso`, '')") + ")",
                   ValoresDaFaixa(Faixa)};
    for (const QVariant& v : ValoresDaFaixa(Faixa)) c.Valores.push_back(v);
    if (ModeloDeCTe(std::to_string(Faixa.Modelo))) {
        const std::string numero = "TRIM(n.`NotaFiscal`)";
        const TCondicaoSql daEmpresa = CondicaoCTeDaEmpresa(Faixa.CNPJ);
        c.Sql += " OR (NOT " + enviada + " AND " + numero + " REGEXP '^[0-9]{1,18}$' AND CAST(" + numero +
                 " AS UNSIGNED) BETWEEN ? AND ? AND " + NumeroSerieSql("Serie") + " = ? AND " + daEmpresa.Sql + ")";
        c.Valores.insert(c.Valores.end(), {Faixa.Inicial, Faixa.Final, Faixa.Serie});
        c.Valores.insert(c.Valores.end(), daEmpresa.Valores.begin(), daEmpresa.Valores.end());
    }
    c.Sql += ")";
    return c;
}

// A row of SelecaoOcupados read without a lock: neither its mark nor its finance read.
TNumeroOcupadoCTe OcupadoSemTravar(const std::vector<QVariant>& Linha) {
    TNumeroOcupadoCTe o;
    o.Registro = Linha[0];
    o.Numero = Linha[1].toString().toStdString();
    o.Serie = Linha[7].toString().toStdString();
    o.Enviada = Linha[2].toBool();
    o.Chave = Linha[4].toString().toStdString();
    o.Protocolo = Linha[5].toString().toStdString();
    o.Inutilizada = Linha[6].toBool();
    o.Movimento = Linha[8];
    return o;
}

// A row of SelecaoOcupados, locked by the caller's read; its mark read under its lock after it.
TNumeroOcupadoCTe OcupadoLido(TConexaoBanco& Conexao, const std::vector<QVariant>& Linha) {
    TNumeroOcupadoCTe o = OcupadoSemTravar(Linha);
    if (!o.Enviada) o.Financeiro = FinanceiroDoInutilizadoCTe(Conexao, o.Movimento);
    // A mark left on a record recorded sent is no pending send: the record counts as authorized.
    if (!o.Enviada && !Linha[3].isNull()) o.Envio = TravarEnvioCTe(Conexao, o.Registro);
    return o;
}

// The record Registro as it is now, read under its lock; nullopt when it was deleted.
std::optional<TNumeroOcupadoCTe> TravarOcupadoCTe(TConexaoBanco& Conexao, const QVariant& Registro) {
    const auto linhas = Conexao.Consultar(SelecaoOcupados() + "n.`INDEX` = ? FOR UPDATE", {Registro});
    if (linhas.empty()) return std::nullopt;
    return OcupadoLido(Conexao, linhas.front());
}

// Whether the record Agora of the voided range is marked "Inutilizada", Antes being how the question named it (none:
// it came into the range since): one recorded sent never; one marked as being sent only by the send the clerk was
// told of, whose answer is the authority's; one neither, always, since its number is no longer to be sent.
bool Marcavel(const std::optional<TNumeroOcupadoCTe>& Antes, const TNumeroOcupadoCTe& Agora) {
    if (Agora.Enviada) return false;
    return !Agora.Envio || (Antes && *Antes == Agora);
}

// What became of a record of the range that is no longer as the question named it (Antes; none: it was not in the
// range then), named by the number it holds now, with the one it had when it left the range.
std::string TextoMudouDesdeAPergunta(const TDesfechoOcupadoCTe& D) {
    if (!D.Agora) return "O CT-e " + D.Antes->Numero + " foi excluído depois da pergunta.";
    const TNumeroOcupadoCTe& agora = *D.Agora;
    const std::string cte = "O CT-e " + agora.Numero;
    if (D.Marcado)
        return cte +
               (!D.Antes ? ", que não estava na faixa quando a pergunta foi feita,"
                         : (D.Antes->Numero != agora.Numero ? " (o CT-e " + D.Antes->Numero + " da pergunta)" : "") +
                               ", que mudou no servidor depois da pergunta,") +
               " também foi marcado como inutilizado (caixa \"Inutilizada\") e não é mais enviado com esse número.";
    if (agora.Enviada) return cte + " foi registrado como autorizado depois da pergunta e não foi marcado.";
    if (agora.Envio)
        return cte + " foi enviado depois da pergunta, com a chave " + agora.Envio->Chave +
               ", e não foi marcado: a resposta da SEFAZ a esse envio é que decide o número.";
    // Out of the range and unsent: one the question named, since only those are read outside it.
    const std::string antes = "O CT-e " + D.Antes->Numero;
    if (agora.Serie != D.Antes->Serie)
        return antes + " passou para a série " + agora.Serie +
               (agora.Numero != D.Antes->Numero ? " como CT-e " + agora.Numero : "") +
               " depois da pergunta e não foi marcado.";
    if (agora.Numero != D.Antes->Numero)
        return antes + " foi renumerado para " + agora.Numero + " depois da pergunta e não foi marcado.";
    return cte + " mudou no servidor depois da pergunta e não foi marcado: confira-o.";
}

// A record of the range another station held past the short wait (D.NaoAlcancado: why), named by the number it held:
// with its mark pending, what the recorded range already does and when the mark and the finance are finished.
std::string TextoNaoAlcancado(const TDesfechoOcupadoCTe& D) {
    const std::string numero = D.Agora ? D.Agora->Numero : D.Antes->Numero;
    if (!D.Pendente)
        return "O CT-e " + numero + " não pôde ser lido de novo agora (" + D.NaoAlcancado +
               ") e não foi marcado: confira-o.";
    return "O CT-e " + numero + " não foi marcado como inutilizado agora (" + D.NaoAlcancado +
           "): com a inutilização gravada, nenhuma estação o envia com esse número nem faz financeiro para ele, e a "
           "caixa \"Inutilizada\" dele é marcada, e o financeiro que ele já tem é excluído, quando ele for gravado "
           "de novo ou quando o programa for aberto de novo.";
}

}  // namespace

bool TNumeroOcupadoCTe::operator==(const TNumeroOcupadoCTe& Outro) const {
    return Registro == Outro.Registro && Numero == Outro.Numero && Serie == Outro.Serie &&
           MarcaLida(Envio) == MarcaLida(Outro.Envio) && Enviada == Outro.Enviada && Chave == Outro.Chave &&
           Protocolo == Outro.Protocolo && Inutilizada == Outro.Inutilizada;
}

std::vector<TNumeroOcupadoCTe> TravarNumerosOcupadosCTe(TConexaoBanco& Conexao, const TFaixaInutilizacaoCTe& Faixa) {
    const TCondicaoSql faixa = CondicaoDaFaixa(Faixa);
    // The rows found first, then read again under their lock by their key: no other row of the table waits.
    std::string registros;
    std::vector<QVariant> travados = faixa.Valores;
    for (const auto& linha : Conexao.Consultar(SelecaoOcupados() + faixa.Sql, faixa.Valores)) {
        registros += registros.empty() ? "?" : ", ?";
        travados.push_back(linha[0]);
    }
    if (registros.empty()) return {};
    std::vector<TNumeroOcupadoCTe> ocupados;
    for (const auto& linha : Conexao.Consultar(SelecaoOcupados() + faixa.Sql + " AND n.`INDEX` IN (" + registros +
                                                   ") ORDER BY CAST(n.`NotaFiscal` AS UNSIGNED), n.`INDEX` FOR UPDATE",
                                               travados))
        ocupados.push_back(OcupadoLido(Conexao, linha));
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
            aviso += AvisoFinanceiro(o);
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
                 " fica marcado como inutilizado (caixa \"Inutilizada\") e deixa de estar como enviado. " +
                 AvisoFinanceiro(o);
    }
    return aviso;
}

bool NumeroJaUtilizado(int cStat) { return cStat == NumeroUtilizado; }

bool FaixaInutilizada(int cStat) { return cStat == Inutilizado || cStat == JaInutilizado; }

std::vector<TNumeroOcupadoCTe> RegistrarInutilizacaoCTe(TConexaoBanco& Conexao, const TFaixaInutilizacaoCTe& Faixa,
                                                        const TInutilizacaoCTe& Inutilizacao) {
    std::vector<TNumeroOcupadoCTe> daFaixa;
    ComEsperaCurta(Conexao, EsperaAlteracaoSegundos, [&] {
        EmTransacao(Conexao, [&] {
            daFaixa.clear();
            GravarFaixaInutilizadaCTe(Conexao, Inutilizacao);
            const TCondicaoSql faixa = CondicaoDaFaixa(Faixa);
            // A read that locks nothing: a record another station holds is left for its own transaction below.
            for (const auto& linha : Conexao.Consultar(
                     SelecaoOcupados() + faixa.Sql + " ORDER BY CAST(n.`NotaFiscal` AS UNSIGNED), n.`INDEX`",
                     faixa.Valores)) {
                daFaixa.push_back(OcupadoSemTravar(linha));
                if (!daFaixa.back().Enviada)
                    GuardarMarcaPendenteCTe(Conexao, {linha[0], daFaixa.back().Serie, daFaixa.back().Numero});
            }
        });
    });
    return daFaixa;
}

std::vector<TDesfechoOcupadoCTe> MarcarInutilizadosCTe(TConexaoBanco& Conexao, const TFaixaInutilizacaoCTe& Faixa,
                                                       const std::vector<TNumeroOcupadoCTe>& Ocupados,
                                                       const std::vector<TNumeroOcupadoCTe>& DaFaixa) {
    const TCondicaoSql faixa = CondicaoDaFaixa(Faixa);
    const auto perguntado = [&Ocupados](const QVariant& Registro) {
        const auto o = std::find_if(Ocupados.begin(), Ocupados.end(),
                                    [&Registro](const auto& O) { return O.Registro == Registro; });
        return o == Ocupados.end() ? std::nullopt : std::optional(*o);
    };
    std::vector<TDesfechoOcupadoCTe> desfechos;
    // Each record of the range read again under its lock, alone: one another station holds waits for no other.
    const auto conferir = [&](TDesfechoOcupadoCTe D, const QVariant& Registro) {
        const std::optional<TNumeroOcupadoCTe> lido = D.Agora;
        try {
            ComEsperaCurta(Conexao, EsperaAlteracaoSegundos, [&] {
                EmTransacao(Conexao, [&] {
                    D.Marcado = false;
                    std::vector<QVariant> valores = faixa.Valores;
                    valores.push_back(Registro);
                    const auto linhas =
                        Conexao.Consultar(SelecaoOcupados() + faixa.Sql + " AND n.`INDEX` = ? FOR UPDATE", valores);
                    if (linhas.empty()) {
                        // Out of the range since: renumbered, moved, sent or deleted; its own save decides.
                        ApagarMarcaPendenteCTe(Conexao, Registro);
                        D.Agora = TravarOcupadoCTe(Conexao, Registro);
                        return;
                    }
                    D.Agora = OcupadoLido(Conexao, linhas.front());
                    D.Marcado = Marcavel(D.Antes, *D.Agora);
                    if (D.Marcado)
                        MarcarInutilizadoCTe(Conexao, Registro, D.Agora->Envio);
                    else
                        ApagarMarcaPendenteCTe(Conexao, Registro);
                });
            });
        } catch (const ELinhaPresa&) {
            D.NaoAlcancado = "ele está em uso em outra estação";
        } catch (const std::exception& e) {
            D.NaoAlcancado = e.what();
        }
        if (!D.NaoAlcancado.empty()) {
            D.Marcado = false;
            D.Agora = lido;
        }
        // One that left the range since and was not in the question is no concern of this voiding.
        if (D.Antes || D.Marcado || !D.NaoAlcancado.empty() || (D.Agora && D.Agora->Enviada)) desfechos.push_back(D);
    };
    for (const TNumeroOcupadoCTe& p : DaFaixa) conferir({perguntado(p.Registro), p, false, !p.Enviada}, p.Registro);
    // The records the question named that are not of the range now: renumbered, moved, sent or deleted.
    for (const TNumeroOcupadoCTe& o : Ocupados)
        if (std::none_of(DaFaixa.begin(), DaFaixa.end(), [&o](const auto& P) { return P.Registro == o.Registro; }))
            conferir({o, std::nullopt}, o.Registro);
    return desfechos;
}

void ApagarFinanceiroDosInutilizadosCTe(TConexaoBanco& Conexao, std::vector<TDesfechoOcupadoCTe>& Desfechos) {
    for (TDesfechoOcupadoCTe& d : Desfechos) {
        if (!d.Marcado) continue;
        try {
            ComEsperaCurta(Conexao, EsperaAlteracaoSegundos, [&] {
                EmTransacao(Conexao, [&] {
                    d.Financeiro.reset();
                    const std::optional<TNumeroOcupadoCTe> agora = TravarOcupadoCTe(Conexao, d.Agora->Registro);
                    // Renumbered, moved, unmarked or sent since it was marked: its own save decides its finance.
                    if (agora && agora->Inutilizada && !agora->Enviada && agora->Numero == d.Agora->Numero &&
                        agora->Serie == d.Agora->Serie)
                        d.Financeiro = ApagarFinanceiroInutilizadoCTe(Conexao, agora->Movimento);
                    ApagarMarcaPendenteCTe(Conexao, d.Agora->Registro);
                });
            });
        } catch (const ELinhaPresa&) {
            d.Financeiro.reset();
            d.FinanceiroAdiado = "ele está em uso em outra estação, no financeiro ou no CT-e";
        } catch (const std::exception& e) {
            d.Financeiro.reset();
            d.FinanceiroAdiado = e.what();
        }
    }
}

std::string TextoInutilizacaoGravada(const std::string& Estado, const TFaixaInutilizacaoCTe& Faixa,
                                     const std::string& Resposta, const std::vector<TDesfechoOcupadoCTe>& Desfechos) {
    std::string texto = Estado + ", inutilizou os números " + std::to_string(Faixa.Inicial) + " a " +
                        std::to_string(Faixa.Final) + " da série " + std::to_string(Faixa.Serie) + " (" + Resposta +
                        ").";
    const auto comoLido = [](const TDesfechoOcupadoCTe& d) {
        return d.NaoAlcancado.empty() && d.Antes && d.Agora && *d.Antes == *d.Agora;
    };
    const std::vector<std::string> naoEnviados =
        Numeros(Desfechos, [&](const auto& d) { return d.Marcado && comoLido(d) && !d.Agora->Envio; });
    if (naoEnviados.size() == 1)
        texto += " O CT-e " + naoEnviados.front() +
                 " foi marcado como inutilizado (caixa \"Inutilizada\") e não é mais enviado com esse número.";
    else if (!naoEnviados.empty())
        texto += " Os CT-e " + EnumerarTexto(naoEnviados) +
                 " foram marcados como inutilizados (caixa \"Inutilizada\") e não são mais enviados com esses números.";
    for (const TDesfechoOcupadoCTe& d : Desfechos)
        if (d.Marcado && d.Agora->Envio)
            texto += " O CT-e " + d.Agora->Numero +
                     " foi marcado como inutilizado (caixa \"Inutilizada\") e deixou de estar como enviado. " +
                     TextoChaveMantida(d.Agora->Numero, d.Agora->Envio->Chave);
    for (const TDesfechoOcupadoCTe& d : Desfechos)
        if (d.Marcado && !comoLido(d)) texto += " " + TextoMudouDesdeAPergunta(d);
    const std::vector<std::string> autorizados =
        Numeros(Desfechos, [&](const auto& d) { return comoLido(d) && d.Agora->Enviada; });
    if (autorizados.size() == 1)
        texto += " O CT-e " + autorizados.front() + ", autorizado, continua como está.";
    else if (!autorizados.empty())
        texto += " Os CT-e " + EnumerarTexto(autorizados) + ", autorizados, continuam como estão.";
    for (const TDesfechoOcupadoCTe& d : Desfechos)
        if (!d.Marcado && !comoLido(d) && d.NaoAlcancado.empty()) texto += " " + TextoMudouDesdeAPergunta(d);
    for (const TDesfechoOcupadoCTe& d : Desfechos)
        if (!d.NaoAlcancado.empty()) texto += " " + TextoNaoAlcancado(d);
    if (Desfechos.empty()) texto += " Nenhum CT-e desta empresa tem esses números.";
    for (const TDesfechoOcupadoCTe& d : Desfechos)
        if (d.Marcado) texto += TextoFinanceiro(d);
    return texto;
}

std::string RecusaInutilizadoCTe(const std::string& Numero, bool Marcada,
                                 const std::optional<TInutilizacaoCTe>& Inutilizacao, const std::string& Chave) {
    const std::string outroNumero =
        "O serviço dele vai como um novo CT-e, com outro número (Incluir CTE), ou neste registro com outro número: "
        "troque o \"Numero CTE\" por um número livre, " +
        std::string(Marcada ? "desmarque \"Inutilizada\", " : "") + "clique em Gravar e depois em GERAR CTE.";
    const std::string chave = Chave.empty() ? std::string() : " " + TextoChaveMantida(Numero, Chave);
    if (Inutilizacao)
        return "O número " + Numero + " do CT-e foi " + TextoInutilizacaoRegistrada(*Inutilizacao) +
               ", e um número inutilizado não é enviado de novo" +
               (Marcada ? "" : ", esteja a caixa \"Inutilizada\" marcada ou não") + ". Nada foi enviado. " +
               outroNumero + chave;
    return "O CT-e " + Numero +
           " está marcado como inutilizado (caixa \"Inutilizada\"): nenhuma inutilização do "
           "número " +
           Numero +
           " foi gravada por este programa, mas ele pode ter sido inutilizado na SEFAZ antes, e "
           "não é enviado marcado assim. Nada foi enviado. " +
           outroNumero +
           " Se a marca foi posta por engano e o "
           "número " +
           Numero +
           " nunca foi inutilizado, desmarque só \"Inutilizada\", clique em Gravar e depois em "
           "GERAR CTE." +
           chave;
}
