/*
 * Parses the city list embedded as a Qt resource into rows, once, and hands every caller the same
 * read-only vector.
 */
#include "app/dados/CidadesIBGE.h"

#include <QFile>

#include "platform/rtl/Excecoes.h"

namespace {

constexpr const char* ArquivoCidades = ":/dados/municipios-ibge.csv";

std::vector<TCidadeIBGE> LerCidades() {
    QFile arquivo(ArquivoCidades);
    if (!arquivo.open(QIODevice::ReadOnly)) throw EROZuException("A lista de municípios do IBGE não está no programa");
    std::vector<TCidadeIBGE> cidades;
    for (const QByteArray& linha : arquivo.readAll().split('\n')) {
        // A newline at the end of the file leaves an empty last piece after the split.
        if (linha.isEmpty()) continue;
        const QList<QByteArray> campos = linha.split(';');
        if (campos.size() != 3 || campos[0].size() != 7)
            throw EROZuException("Linha inválida na lista de municípios do IBGE: " + linha.toStdString());
        const std::string codigo = campos[0].toStdString();
        // The file's order is code, name, state: "3550308;SAO PAULO;SP" becomes {"35", "3550308",
        // "SP", "SAO PAULO"}.
        cidades.push_back({codigo.substr(0, 2), codigo, campos[2].toStdString(), campos[1].toStdString()});
    }
    return cidades;
}

}  // namespace

const std::vector<TCidadeIBGE>& CidadesIBGE() {
    // If reading throws, the static stays unset and the next call reads again.
    static const std::vector<TCidadeIBGE> cidades = LerCidades();
    return cidades;
}
