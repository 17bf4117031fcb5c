#include "app/base/LinhasDoNumeroCTe.h"

#include <algorithm>

#include "app/base/Prompter.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"

namespace {

std::string Lista(const std::vector<std::string>& Itens) {
    std::string texto;
    for (size_t i = 0; i < Itens.size(); ++i) texto += (i == 0 ? "" : i + 1 == Itens.size() ? " e " : ", ") + Itens[i];
    return texto;
}

std::string TextoLinha(const std::string& Chave, double Valor) {
    return "NF-e " + (Chave.empty() ? std::string("sem chave") : Chave) + " (" + FormatarDecimalBR("", Valor) + ")";
}

// The records besides Registro holding Numero.
std::vector<TDonoNumero> OutrosDonos(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Numero) {
    std::vector<TDonoNumero> donos = DonosDoNumero(Conexao, Numero);
    std::erase_if(donos, [&](const TDonoNumero& d) { return d.Registro.toLongLong() == Registro.toLongLong(); });
    return donos;
}

std::vector<qlonglong> Chaves(const std::vector<TDonoNumero>& Donos) {
    std::vector<qlonglong> chaves;
    for (const TDonoNumero& d : Donos) chaves.push_back(d.Registro.toLongLong());
    std::ranges::sort(chaves);
    return chaves;
}

std::string Nomes(const std::vector<TDonoNumero>& Donos) {
    std::vector<std::string> nomes;
    for (const TDonoNumero& d : Donos) nomes.push_back((d.CTe ? "do " : "da ") + TextoDono(d));
    return Lista(nomes);
}

}  // namespace

std::optional<TLinhasDoRegistro> PerguntarLinhasDoRegistro(TDataSet& Nota, const std::string& Novo) {
    if (!Nota.Active() || Nota.IsEmpty() || Nota.FieldByName("INDEX").IsNull()) return std::nullopt;
    TConexaoBanco& conexao = Nota.Conexao();
    const QVariant registro = Nota.FieldByName("INDEX").Value();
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
    std::vector<TLinhaDoNumero> linhas;
    for (const auto& l : conexao.Consultar("SELECT `ITEM`, TRIM(COALESCE(`Cor`, '')), COALESCE(`ValorTotal`, 0) FROM "
                                           "`itensnota` WHERE `NumNota` = ? ORDER BY `ITEM`",
                                           {QString::fromStdString(numero)}))
        linhas.push_back({l[0], l[1].toString().toStdString(), l[2].toDouble()});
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
    // Its lines do not tell which NF-e an authorized record's document carries: the clerk is told to leave them.
    std::vector<TDonoNumero> autorizados = outros;
    std::erase_if(autorizados, [](const TDonoNumero& d) { return !d.Autorizado; });
    if (!autorizados.empty())
        pergunta += " Não marque as NF-e do documento autorizado " + Nomes(autorizados) + ", que ficam com ele.";
    const std::optional<std::vector<size_t>> marcadas = Prompter().Marcar(pergunta, opcoes);
    if (!marcadas) throw EAbort();
    TLinhasDoRegistro escolha{numero, Chaves(outros), {}};
    for (const size_t i : *marcadas)
        if (i < linhas.size()) escolha.Marcadas.push_back(linhas[i]);
    return escolha;
}

std::optional<std::vector<QVariant>> LinhasQueSeguem(TConexaoBanco& Conexao, const QVariant& Registro,
                                                     const std::string& Numero,
                                                     const std::optional<TLinhasDoRegistro>& Escolha,
                                                     const std::string& Recusa, const std::string& Acao) {
    const std::vector<TDonoNumero> outros = OutrosDonos(Conexao, Registro, Numero);
    const std::string deNovo = " Clique em " + Acao + " de novo, que pergunta quais NF-e são deste CT-e.";
    if (!Escolha) {
        if (outros.empty()) return std::nullopt;
        throw EROZuException(Recusa + ": o número " + Numero + " é também " + Nomes(outros) +
                             ", o que a janela não sabia quando foi clicado." + deNovo);
    }
    if (Escolha->Numero != Numero || Chaves(outros) != Escolha->Outros)
        throw EROZuException(
            Recusa + ": os registros com o número " + Numero + " mudaram depois da pergunta" +
            (outros.empty() ? ", e nenhum outro o tem agora." : ": agora ele é também " + Nomes(outros) + ".") +
            " Clique em " + Acao + " de novo.");
    std::vector<QVariant> itens;
    for (const TLinhaDoNumero& l : Escolha->Marcadas) {
        const auto gravada =
            Conexao.Consultar("SELECT `NumNota` FROM `itensnota` WHERE `ITEM` = ? FOR UPDATE", {l.Item});
        if (gravada.empty() || gravada[0][0].toString().toStdString() != Numero)
            throw EROZuException(
                Recusa + ": a " + TextoLinha(l.Chave, l.Valor) + ", marcada como deste CT-e, " +
                (gravada.empty() ? "foi excluída" : "passou ao número " + gravada[0][0].toString().toStdString()) +
                " depois da pergunta." + deNovo);
        itens.push_back(l.Item);
    }
    return itens;
}
