/*
 * Records the SEFAZ's answer to a CT-e, an authorization or a denial, in its notassai row and
 * returns the outcome with the text for the clerk. GravarRespostaCTe locks the row, then the
 * record's send, then looks for other records holding the same key or protocol; from there it
 * refuses, finds the answer already recorded, or writes it. A refusal comes back as a result with
 * nothing written, while a record gone from the server raises EROZuException. The caller must have
 * a transaction open, since the FOR UPDATE lock lasts only until its end.
 */
#include "app/base/RespostaGravadaCTe.h"

#include <cctype>

#include "app/base/ChaveDeUmRegistroCTe.h"
#include "app/dados/AmbienteCTe.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/EnviosCTe.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

bool MarcadaNaResposta(const QVariant& Valor) { return Trim(Valor.toString().toStdString()) == "1"; }

// "O arquivo escolhido" at the start of a sentence.
std::string InicialDaFonte(std::string Texto) {
    // Raises only the first byte, which suits a text beginning with a plain letter such as "o".
    // The cast keeps std::toupper defined for bytes above 127.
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
    // Cancelada and Inutilizada are the marks as they were before the update. With both set, the
    // two phrases are joined by " e " and the ending turns plural.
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

// The records that hold the answer's key or protocol by typing alone, never sent, set apart from Outros when the
// answer is to the record's own send: that answer is the record's, and those records are the ones to correct.
std::vector<TDonoNumero> DigitadosAparte(TOutrosDaChave& Outros, bool DoProprioEnvio) {
    std::vector<TDonoNumero> digitados;
    if (!DoProprioEnvio) return digitados;
    // Takes the matching holders out of Outros and keeps them in digitados, so one pass splits the
    // list. A holder that is authorized or has a sent key stays in Outros and still causes a
    // refusal.
    std::erase_if(Outros.Donos, [&](const TDonoNumero& d) {
        if (d.Autorizado || !d.ChaveEnvio.empty()) return false;
        digitados.push_back(d);
        return true;
    });
    return digitados;
}

// What the clerk is told of Digitados once the answer is recorded into the CT-e Numero of the record Registro.
std::string TextoDigitadosAparte(const std::vector<TDonoNumero>& Digitados, const TRespostaCTe& R,
                                 const QVariant& Registro) {
    if (Digitados.empty()) return "";
    return "A chave " + R.Chave + " (ou o protocolo " + R.Protocolo + ") foi digitada também n" +
           TextoDonos(Digitados, false) + ", mas é do CT-e " + R.Numero + " do registro " +
           Registro.toString().toStdString() +
           ", que foi enviado à SEFAZ com ela: corrija esse outro registro, apagando a caixa \"Chave_acesso\" (e "
           "\"Protocolo\") dele, e clique em GRAVAR.";
}

}  // namespace

TRespostaGravada GravarRespostaCTe(TConexaoBanco& Conexao, const QVariant& Registro, const TRespostaCTe& Dada) {
    // Works on a copy whose key and protocol went through ChaveLida, as the stored ones do before
    // each comparison below, so both sides have the same form.
    TRespostaCTe Resposta = Dada;
    Resposta.Chave = ChaveLida(Dada.Chave);
    Resposta.Protocolo = ChaveLida(Dada.Protocolo);
    const auto linhas = Conexao.Consultar(
        "SELECT `Enviada`, `Chave_acesso`, `Protocolo`, `Cancelada`, `denegada`, `Inutilizada`, `tpamb` "
        "FROM `notassai` WHERE `INDEX` = ? FOR UPDATE",
        {Registro});
    if (linhas.empty()) throw EROZuException("O CT-e " + Resposta.Numero + " foi excluído do servidor.");
    const std::vector<QVariant>& l = linhas[0];
    TRespostaGravada gravada;
    const std::optional<TEnvioCTe> envio = TravarEnvioCTe(Conexao, Registro);
    TOutrosDaChave outros = OutrosDaChave(Conexao, Registro, Resposta.Chave, Resposta.Protocolo);
    // Must run before the Vazio test: when the only other holders merely typed the key, removing
    // them empties outros and the answer is recorded. It applies only when the record's own send
    // carries the answer's key.
    const std::vector<TDonoNumero> digitados =
        DigitadosAparte(outros, envio && ChaveLida(envio->Chave) == Resposta.Chave);
    // Returns before EncerrarEnvioCTe, so a refused answer leaves the record's send as it was.
    if (!outros.Vazio()) {
        gravada.Desfecho = TRespostaGravada::TDesfecho::Recusada;
        gravada.Texto = InicialDaFonte(Resposta.Fonte) + " traz " + RespostaNomeada(Resposta) + ", e " +
                        TextoOutrosDaChave(outros, Resposta.Chave, Resposta.Protocolo) +
                        (outros.Donos.empty() ? "" : ", não do registro " + Registro.toString().toStdString()) + ". " +
                        ConselhoOutrosDaChave(
                            outros, "o CT-e " + Resposta.Numero + " do registro " + Registro.toString().toStdString());
        return gravada;
    }
    // A record recorded sent under this protocol before it kept keys holds the same authorization.
    const std::string chave = ChaveLida(l[1]);
    // Three things must hold: the record is marked sent, the protocol is the same, and the key is
    // the same or blank. The same protocol beside a different key is therefore not a repeat, and
    // takes the full update below.
    const bool jaGravada =
        l[0].toInt() == 1 && ChaveLida(l[2]) == Resposta.Protocolo && (chave == Resposta.Chave || chave.empty());
    if (jaGravada) {
        gravada.Desfecho = TRespostaGravada::TDesfecho::JaGravada;
        // The stored denial gives way to an authorization only when the answer has DaSefaz set.
        // Any other disagreement, such as an authorization without DaSefaz over a denial, or a
        // denial over an authorization, is refused by the next branch.
        if (MarcadaNaResposta(l[4]) && !Resposta.Denegada && Resposta.DaSefaz) {
            Conexao.Executar("UPDATE `notassai` SET `denegada` = '0' WHERE `INDEX` = ?", {Registro});
        } else if (MarcadaNaResposta(l[4]) != Resposta.Denegada) {
            gravada.Desfecho = TRespostaGravada::TDesfecho::Recusada;
            gravada.Texto = InicialDaFonte(Resposta.Fonte) + " traz " + RespostaNomeada(Resposta) +
                            ", e o registro do CT-e " + Resposta.Numero + " guarda " +
                            (Resposta.Denegada ? "a autorização" : "o uso denegado") + " dele com esse mesmo protocolo";
            return gravada;
        }
        // A repeated answer does not undo a later cancellation: this branch never writes
        // Cancelada, unlike the full update below, which resets it to 0.
        gravada.CanceladaDepois = l[3].toInt() == 1;
        if (gravada.CanceladaDepois)
            gravada.Texto = InicialDaFonte(Resposta.Fonte) + " traz " + RespostaNomeada(Resposta) + ", e o CT-e " +
                            Resposta.Numero +
                            " foi cancelado depois: o registro continua cancelado, com o financeiro e os arquivos "
                            "como estavam.";
        // Only gaps are filled for a repeated answer: the key when it is blank and, below, the
        // environment when it is null. Values already there stay.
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
        // The values must follow the order of the question marks in sql, so each optional column
        // adds its text and its value together, and Registro comes last for the WHERE.
        std::vector<QVariant> valores{QString(Resposta.Denegada ? "1" : "0"), QString::fromStdString(Resposta.Chave),
                                      QString::fromStdString(Resposta.Protocolo)};
        if (Resposta.Ambiente) {
            sql += ", `tpamb` = ?";
            valores.push_back(CodigoAmbiente(*Resposta.Ambiente));
        }
        for (const auto& [coluna, valor] : Resposta.Extras) {
            // An empty text in the answer is skipped, so it does not wipe what the column holds.
            if (valor.typeId() == QMetaType::QString && valor.toString().isEmpty()) continue;
            // With ExtrasSoVazias, the database decides per column: a null or blank one takes the
            // answer's value, and one already filled is set to itself.
            if (Resposta.ExtrasSoVazias) {
                sql += ", `" + coluna + "` = IF(TRIM(COALESCE(`" + coluna + "`, '')) = '', ?, `" + coluna + "`)";
            } else {
                sql += ", `" + coluna + "` = ?";
            }
            valores.push_back(valor);
        }
        valores.push_back(Registro);
        Conexao.Executar(sql + " WHERE `INDEX` = ?", valores);
        // Uses the marks read under the lock at the start, since the update has just cleared them
        // in the row.
        gravada.Texto = MarcasRetiradasDaResposta(Resposta, l[3].toInt() == 1, l[5].toInt() == 1);
    }
    // The authority's answer recorded, the record is no longer being sent.
    EncerrarEnvioCTe(Conexao, Registro);
    // Runs for a new answer and for a repeated one, so the advice on the records with a typed key
    // is added after any text already there.
    if (const std::string aparte = TextoDigitadosAparte(digitados, Resposta, Registro); !aparte.empty())
        gravada.Texto += (gravada.Texto.empty() ? "" : " ") + aparte;
    return gravada;
}
