/*
 * Builds the shell command for the database server script, with extra options for "start", runs it
 * with standard output discarded, and exits with status 1 when it fails.
 */
#include "bench/ServidorTeste.h"

#include <cstdio>
#include <cstdlib>

void ServidorTeste(const std::string& Acao) {
    const std::string pasta = std::string(TALVI_BINARY_DIR) + "/mariadb-teste";
    std::string comando = std::string(TALVI_SOURCE_DIR) + "/scripts/mariadb-server " + Acao + " " + pasta;
    if (Acao == "start") comando += " --throwaway --client-file " + pasta + "/cliente.cnf";
    if (std::system((comando + " >/dev/null").c_str()) != 0) {
        std::fprintf(stderr, "falhou: %s\n", comando.c_str());
        std::exit(1);
    }
}
