#include "platform/db/TravaServidor.h"

#include "platform/db/ConexaoBanco.h"

TTravaServidor::TTravaServidor(TConexaoBanco& Conexao, std::string Nome, int EsperaSegundos, const std::string& Ocupada)
    : conexao_(Conexao), nome_(std::move(Nome)) {
    // 1 when held; 0 when the wait ended, NULL on an error of the server (the session killed while waiting).
    const auto travada = conexao_.Consultar("SELECT GET_LOCK(?, ?)", {QString::fromStdString(nome_), EsperaSegundos});
    if (travada.at(0).at(0).toInt() != 1) throw EBancoDados(Ocupada);
}

TTravaServidor::~TTravaServidor() {
    try {
        conexao_.Consultar("SELECT RELEASE_LOCK(?)", {QString::fromStdString(nome_)});
    } catch (const std::exception&) {
        // the lock goes with the session
    }
}
