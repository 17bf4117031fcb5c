/*
 * Settles which NF-e lines go with a CT-e that is deleted or renumbered while other records hold
 * the same number, since lines are linked by number alone. PerguntarLinhasDoRegistro runs first:
 * it asks the user and returns the marked lines together with a snapshot of the situation the
 * question described. LinhasQueSeguem runs later, inside the write's transaction, reads the same
 * facts again and refuses if they no longer match the snapshot. The helpers above both give them
 * the same view of the holders, so that the two readings can be compared.
 */
#include "app/base/LinhasDoNumeroCTe.h"

#include <algorithm>

#include "app/base/AutorizacaoGuardadaCTe.h"
#include "app/base/Prompter.h"
#include "app/dados/AutorizacaoRegistrada.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"

namespace {

std::string TextoLinha(const std::string& Chave, double Valor) {
    return "NF-e " + (Chave.empty() ? std::string("sem chave") : Chave) + " (" + FormatarDecimalBR("", Valor) + ")";
}

// The records besides Registro holding Numero.
std::vector<TDonoNumero> OutrosDonos(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Numero) {
    std::vector<TDonoNumero> donos = DonosDoNumero(Conexao, Numero);
    // Compared as integers, so that the two values match even if one was read as text and the
    // other as a number.
    std::erase_if(donos, [&](const TDonoNumero& d) { return d.Registro.toLongLong() == Registro.toLongLong(); });
    return donos;
}

std::vector<qlonglong> Chaves(const std::vector<TDonoNumero>& Donos) {
    std::vector<qlonglong> chaves;
    for (const TDonoNumero& d : Donos) chaves.push_back(d.Registro.toLongLong());
    // Sorted so that two readings of the same holders compare equal whatever order they came in.
    std::ranges::sort(chaves);
    return chaves;
}

std::string Nomes(const std::vector<TDonoNumero>& Donos) { return TextoDonos(Donos, true); }

// An authorized record among those holding the number: its authorization as recorded.
struct TAutorizadoDoNumero {
    TDonoNumero Dono;
    std::string Chave, Protocolo;
};

// Those of Donos with an authorization recorded (a denial carries no document of its own).
std::vector<TAutorizadoDoNumero> Autorizados(TConexaoBanco& Conexao, const std::vector<TDonoNumero>& Donos) {
    std::vector<TAutorizadoDoNumero> autorizados;
    for (const TDonoNumero& d : Donos) {
        if (!d.Autorizado) continue;
        // The flag alone is not enough: the query's own condition drops a holder whose row has no
        // recorded authorization, and gives the key and protocol that identify its document.
        const auto gravado = Conexao.Consultar(
            "SELECT COALESCE(`Chave_acesso`, ''), COALESCE(`Protocolo`, '') FROM `notassai` WHERE "
            "`INDEX` = ? AND " +
                SqlAutorizacaoRegistrada("notassai"),
            {d.Registro});
        if (!gravado.empty())
            autorizados.push_back({d, gravado[0][0].toString().toStdString(), gravado[0][1].toString().toStdString()});
    }
    return autorizados;
}

// What the question read of them, compared under the lock.
std::vector<std::string> Retrato(const std::vector<TAutorizadoDoNumero>& Autorizados) {
    std::vector<std::string> retrato;
    // One text for each record, such as "12|key|protocol". A holder authorized after the question
    // changes this list even though the list of holders stays the same.
    for (const TAutorizadoDoNumero& a : Autorizados)
        retrato.push_back(a.Dono.Registro.toString().toStdString() + "|" + a.Chave + "|" + a.Protocolo);
    return retrato;
}

std::string Nomes(const std::vector<TAutorizadoDoNumero>& Autorizados) {
    std::vector<TDonoNumero> donos;
    for (const TAutorizadoDoNumero& a : Autorizados) donos.push_back(a.Dono);
    return Nomes(donos);
}

}  // namespace

// Gives nullopt when there is nothing to ask, raises EAbort when the user cancels, and otherwise
// returns a choice, which may have no line marked. An empty Novo means a delete; it changes the
// wording of the question and of the refusal, not the lines offered.
std::optional<TLinhasDoRegistro> PerguntarLinhasDoRegistro(TDataSet& Nota, const std::string& Novo,
                                                           const std::string& PastaCTe) {
    if (!Nota.Active() || Nota.IsEmpty() || Nota.FieldByName("INDEX").IsNull()) return std::nullopt;
    TConexaoBanco& conexao = Nota.Conexao();
    const QVariant registro = Nota.FieldByName("INDEX").Value();
    // The stored number, not one typed over it: the lines in the table still hang on the stored
    // one.
    const std::string numero = Nota.ValorGravado("NotaFiscal").toString().toStdString();
    if (numero.empty()) return std::nullopt;
    // An authorized record keeps its number and lines: its change of number or delete is refused under the lock.
    const std::vector<TDonoNumero> donos = DonosDoNumero(conexao, numero);
    if (std::ranges::any_of(donos, [&](const TDonoNumero& d) {
            return d.Registro.toLongLong() == registro.toLongLong() && d.Autorizado;
        }))
        return std::nullopt;
    const std::vector<TDonoNumero> outros = OutrosDonos(conexao, registro, numero);
    if (outros.empty()) return std::nullopt;
    // The NF-e an authorized record's document carries are its own; without that document nothing tells which are.
    const std::vector<TAutorizadoDoNumero> autorizados = Autorizados(conexao, outros);
    std::set<std::string> doAutorizado;
    // The keys of all the authorized holders are joined into one set. If one document cannot be
    // read, the question is not asked at all, since the user could then mark a line that belongs
    // to that document.
    for (const TAutorizadoDoNumero& a : autorizados) {
        const std::optional<std::set<std::string>> chaves = NFeDoCTeAutorizado(PastaCTe, a.Chave, a.Protocolo);
        if (!chaves)
            throw EROZuException(
                "O CT-e " + numero + (Novo.empty() ? " não foi excluído" : " não mudou de número") + ": o número " +
                numero + " é também do " + TextoDono(a.Dono) +
                ", e esta estação não guarda o documento autorizado dele, que diz quais NF-e do número são dele. "
                "Copie o arquivo " +
                DigitosDaChaveParaNome(a.Chave) + "-cte.xml da estação que emitiu esse CT-e para a pasta " + PastaCTe +
                " e tente de novo.");
        doAutorizado.insert(chaves->begin(), chaves->end());
    }
    // The column `Cor` is matched against the NF-e keys of the authorized documents. If the number
    // has lines with keys A, B and C and an authorized document carries B, only A and C are
    // offered. Lines without a key are offered too, worded "sem chave".
    std::vector<TLinhaDoNumero> linhas;
    for (const auto& l : conexao.Consultar("SELECT `ITEM`, TRIM(COALESCE(`Cor`, '')), COALESCE(`ValorTotal`, 0) FROM "
                                           "`itensnota` WHERE `NumNota` = ? ORDER BY `ITEM`",
                                           {QString::fromStdString(numero)}))
        if (!doAutorizado.contains(l[1].toString().toStdString()))
            linhas.push_back({l[0], l[1].toString().toStdString(), l[2].toDouble()});
    // Built in the order of linhas, because the answer comes back as positions in this list.
    std::vector<std::string> opcoes;
    for (const TLinhaDoNumero& l : linhas) opcoes.push_back(TextoLinha(l.Chave, l.Valor));
    std::string pergunta =
        "O número " + numero + " deste CT-e (registro " + registro.toString().toStdString() + ") é também " +
        Nomes(outros) +
        ", e as notas fiscais se ligam ao CT-e só pelo número: cada um deles mostra as de todos. Marque as NF-e que "
        "são deste CT-e: " +
        (Novo.empty() ? "elas são excluídas com ele" : "elas passam com ele ao número " + Novo) +
        ", e as não marcadas ficam no número " + numero + ". Sem nenhuma marcada, só o CT-e " +
        (Novo.empty() ? "é excluído." : "muda de número.");
    if (!autorizados.empty())
        pergunta += " As NF-e do documento autorizado " + Nomes(autorizados) + " ficam com ele e não são oferecidas.";
    const std::optional<std::vector<size_t>> marcadas = Prompter().Marcar(pergunta, opcoes);
    // No answer is a cancel and stops the whole operation; an empty answer is a valid choice, by
    // which the record goes without any line.
    if (!marcadas) throw EAbort();
    // Keeps the number, the other holders and their authorizations as the question saw them, for
    // LinhasQueSeguem to compare.
    TLinhasDoRegistro escolha{numero, Chaves(outros), Retrato(autorizados), doAutorizado, {}};
    for (const size_t i : *marcadas)
        if (i < linhas.size()) escolha.Marcadas.push_back(linhas[i]);
    return escolha;
}

// Returns nullopt when no question was asked and no other record holds the number, and otherwise
// the ITEM keys of the marked lines, a list that is empty when none was marked. Needs the caller's
// transaction, or the row locks taken below would end with each query. Recusa opens every refusal,
// and Acao names the button to click again.
std::optional<std::vector<QVariant>> LinhasQueSeguem(TConexaoBanco& Conexao, const QVariant& Registro,
                                                     const std::string& Numero,
                                                     const std::optional<TLinhasDoRegistro>& Escolha,
                                                     const std::string& Recusa, const std::string& Acao) {
    const std::vector<TDonoNumero> outros = OutrosDonos(Conexao, Registro, Numero);
    const std::string deNovo = " Clique em " + Acao + " de novo, que pergunta quais NF-e são deste CT-e.";
    // Without a question the number had no other holder when the user clicked, or the record was
    // not one to ask about. A holder that is there now makes the link by number ambiguous, so the
    // write is refused instead of taking its lines too.
    if (!Escolha) {
        if (outros.empty()) return std::nullopt;
        throw EROZuException(Recusa + ": o número " + Numero + " é também " + Nomes(outros) +
                             ", o que a janela não sabia quando foi clicado." + deNovo);
    }
    // The choice holds only for the situation it was made in. If the question named records 5 and
    // 9 and record 9 has since changed its number, the list is now only 5, and the user has to be
    // asked again.
    if (Escolha->Numero != Numero || Chaves(outros) != Escolha->Outros ||
        Retrato(Autorizados(Conexao, outros)) != Escolha->Autorizados)
        throw EROZuException(
            Recusa + ": os registros com o número " + Numero + " mudaram depois da pergunta" +
            (outros.empty() ? ", e nenhum outro o tem agora." : ": agora ele é também " + Nomes(outros) + ".") +
            " Clique em " + Acao + " de novo.");
    std::vector<QVariant> itens;
    for (const TLinhaDoNumero& l : Escolha->Marcadas) {
        // Each marked line is read again and locked, so that no other station can move or delete
        // it before this transaction ends.
        const auto gravada = Conexao.Consultar(
            "SELECT `NumNota`, TRIM(COALESCE(`Cor`, '')) FROM `itensnota` WHERE `ITEM` = ? FOR UPDATE", {l.Item});
        // No row means the line was deleted, and another number means it was moved; either way it
        // is no longer this record's to take.
        if (gravada.empty() || gravada[0][0].toString().toStdString() != Numero)
            throw EROZuException(
                Recusa + ": a " + TextoLinha(l.Chave, l.Valor) + ", marcada como deste CT-e, " +
                (gravada.empty() ? "foi excluída" : "passou ao número " + gravada[0][0].toString().toStdString()) +
                " depois da pergunta." + deNovo);
        // Lines of the authorized documents were not offered, but a line's key may have been
        // changed after the question. The key is therefore taken from the locked row, not from the
        // choice. The set of document keys can be reused, since the comparison above has shown the
        // same authorizations still recorded.
        if (const std::string chave = gravada[0][1].toString().toStdString(); Escolha->DoAutorizado.contains(chave))
            throw EROZuException(Recusa + ": a " + TextoLinha(chave, l.Valor) +
                                 ", marcada como deste CT-e, é do documento autorizado de outro registro do número " +
                                 Numero + ", e fica com ele." + deNovo);
        itens.push_back(l.Item);
    }
    // Reached only when every marked line has passed: one that fails raises, so a partial list is
    // never returned.
    return itens;
}
