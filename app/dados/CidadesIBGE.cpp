#include "app/dados/CidadesIBGE.h"

#include <algorithm>

#include <QFile>

#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/Excecoes.h"

namespace {

constexpr const char* ArquivoCidades = ":/dados/municipios-ibge.csv";
constexpr size_t LinhasPorInstrucao = 500;
// Held while a connection checks and fills a city table: the server's named lock, per server.
constexpr const char* TravaPreenchimento = "talvi.cidades_ibge";
constexpr int EsperaTravaSegundos = 60;

std::vector<TCidadeIBGE> LerCidades() {
    QFile arquivo(ArquivoCidades);
    if (!arquivo.open(QIODevice::ReadOnly)) throw EROZuException("A lista de municípios do IBGE não está no programa");
    std::vector<TCidadeIBGE> cidades;
    for (const QByteArray& linha : arquivo.readAll().split('\n')) {
        if (linha.isEmpty()) continue;
        const QList<QByteArray> campos = linha.split(';');
        if (campos.size() != 3 || campos[0].size() != 7)
            throw EROZuException("Linha inválida na lista de municípios do IBGE: " + linha.toStdString());
        const std::string codigo = campos[0].toStdString();
        cidades.push_back({codigo.substr(0, 2), codigo, campos[2].toStdString(), campos[1].toStdString()});
    }
    return cidades;
}

void Inserir(TConexaoBanco& Conexao, const std::string& Tabela, const std::vector<TCidadeIBGE>& Cidades) {
    for (size_t inicio = 0; inicio < Cidades.size(); inicio += LinhasPorInstrucao) {
        const size_t fim = std::min(Cidades.size(), inicio + LinhasPorInstrucao);
        std::string sql = "INSERT INTO " + Tabela + " (`Codest`, `CODCIDADE`, `Estado`, `DESCCIDADE`) VALUES ";
        std::vector<QVariant> valores;
        valores.reserve((fim - inicio) * 4);
        for (size_t i = inicio; i < fim; ++i) {
            sql += i == inicio ? "(?, ?, ?, ?)" : ", (?, ?, ?, ?)";
            const TCidadeIBGE& c = Cidades[i];
            for (const std::string* valor : {&c.Codest, &c.Codigo, &c.Estado, &c.Nome})
                valores.emplace_back(QString::fromStdString(*valor));
        }
        Conexao.Executar(sql, valores);
    }
}

}  // namespace

const std::vector<TCidadeIBGE>& CidadesIBGE() {
    static const std::vector<TCidadeIBGE> cidades = LerCidades();
    return cidades;
}

size_t PreencherCidadesIBGE(TConexaoBanco& Conexao, const std::string& Banco) {
    const std::vector<TCidadeIBGE>& cidades = CidadesIBGE();
    const std::string tabela = (Banco.empty() ? "" : Identificador(Banco) + ".") + "`ibge`";
    const QVariant trava = QString::fromLatin1(TravaPreenchimento);
    const auto travada = Conexao.Consultar("SELECT GET_LOCK(?, ?)", {trava, EsperaTravaSegundos});
    if (travada.at(0).at(0).toInt() != 1)
        throw EBancoDados("A tabela de cidades do IBGE está sendo preenchida por outra estação; tente novamente.");
    const auto liberar = [&] {
        Conexao.ExecutarProtegido("DO RELEASE_LOCK('" + std::string(TravaPreenchimento) + "')");
    };
    size_t inseridas = 0;
    try {
        // The check reads after the lock is held, so that a table another connection has just filled counts.
        EmTransacao(Conexao, [&] {
            if (!Conexao.Consultar("SELECT 1 FROM " + tabela + " LIMIT 1").empty()) return;
            Inserir(Conexao, tabela, cidades);
            inseridas = cidades.size();
        });
    } catch (...) {
        liberar();
        throw;
    }
    liberar();
    return inseridas;
}
