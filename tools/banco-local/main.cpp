// talvi-banco-local: the program's private database server, as scripts/run prepares it.
//   talvi-banco-local externo PASTA PORTA
//       exit 0 when PASTA/configcte.ini names a server other than the private one on 127.0.0.1:PORTA
//       (PORTA 0: no private server yet), 1 otherwise; 3 on a failure.
//   talvi-banco-local preparar PASTA SOCKET ADMINISTRADOR PORTA EMPRESA
//       makes the program's account, "talviemp" and the company's database and writes configcte.ini
//       (the password only encrypted). ADMINISTRADOR logs in through SOCKET without a password.
// Passwords never go on the command line. A failure prints its message and exits with 3.
#include <cstdio>
#include <exception>
#include <string>

#include "app/dados/BancoLocal.h"

namespace {

int Uso() {
    std::fprintf(stderr,
                 "uso: talvi-banco-local externo PASTA PORTA\n"
                 "     talvi-banco-local preparar PASTA SOCKET ADMINISTRADOR PORTA EMPRESA\n");
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string acao = argc > 1 ? argv[1] : "";
        if (acao == "externo" && argc == 4) return ServidorExternoConfigurado(argv[2], std::stoi(argv[3])) ? 0 : 1;
        if (acao == "preparar" && argc == 7) {
            TPreparoBancoLocal preparo;
            preparo.PastaConfiguracao = argv[2];
            preparo.Administrador.Socket = argv[3];
            preparo.Administrador.Usuario = argv[4];
            preparo.Porta = std::stoi(argv[5]);
            preparo.Empresa = argv[6];
            for (const std::string& recusa : PrepararBancoLocal(preparo))
                std::fprintf(stderr, "talvi-banco-local: %s\n", recusa.c_str());
            return 0;
        }
        return Uso();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvi-banco-local: %s\n", e.what());
        return 3;
    }
}
