/*
 * Turns a server's duplicate-key error into a sentence for the clerk: the quoted parts of the
 * error give the value and the key, the statement gives the table, and that table and key pick the
 * description from the caller's list.
 */
#include "platform/db/ChaveDuplicada.h"

#include <regex>
#include <vector>

#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* NadaGravado = ". Nada foi gravado: confira o que foi digitado.";

// The table a write goes to: INSERT [IGNORE] [INTO], REPLACE [INTO] or UPDATE, quoted or not.
std::string TabelaDaInstrucao(const std::string& Sql) {
    static const std::regex escrita(R"(^\s*(?:insert|replace|update)(?:\s+ignore)?(?:\s+into)?\s+`?(\w+)`?)",
                                    std::regex::icase);
    std::smatch partes;
    // A statement of another form gives an empty name, which leads to the general text unless an
    // entry has an empty table.
    return std::regex_search(Sql, partes, escrita) ? partes[1].str() : "";
}

}  // namespace

std::string TextoChaveDuplicada(const std::string& TextoServidor, const std::string& Sql,
                                std::span<const TChaveUnica> Chaves) {
    static const std::regex citacao("'([^']*)'");
    std::vector<std::string> citados;
    for (auto c = std::sregex_iterator(TextoServidor.begin(), TextoServidor.end(), citacao);
         c != std::sregex_iterator(); ++c)
        citados.push_back((*c)[1].str());
    // With fewer than two quoted texts, value and key cannot be told apart, so both stay empty.
    // "Duplicate entry '12' for key 'transp.PRIMARY'" gives 12 and, once the table is cut off,
    // PRIMARY.
    const std::string valor = citados.size() >= 2 ? citados.front() : "";
    std::string chave = citados.size() >= 2 ? citados.back() : "";
    // Newer servers name the key with its table ("transp.PRIMARY").
    if (const size_t ponto = chave.rfind('.'); ponto != std::string::npos) chave.erase(0, ponto + 1);
    const std::string tabela = TabelaDaInstrucao(Sql);
    const std::string repetido = valor.empty() ? "" : " (" + valor + ")";
    // The table must match too, because every primary key is named PRIMARY; the first matching
    // entry wins.
    for (const TChaveUnica& c : Chaves)
        if (SameText(c.Tabela, tabela) && SameText(c.Chave, chave)) return c.Descricao + repetido + NadaGravado;
    return "Já há um registro com este mesmo valor" + repetido + ", que não pode se repetir" + NadaGravado;
}
