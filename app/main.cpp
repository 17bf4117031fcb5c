// talvi: the desktop program. Reads no command-line arguments of its own; the installation folder is TALVI_DIR
// (default ~/TALVI), the program's folder TALVI_PROGRAM_DIR (default the installation folder).
#include "app/Programa.h"
#include "app/backoffice/JanelasRetaguarda.h"
#include "app/base/AplicacaoProtegida.h"
#include "app/base/PrompterQt.h"
#include "app/base/TraducoesQt.h"
#include "app/mdfe/JanelasMdfe.h"
#include "app/registries/JanelasCadastros.h"
#include "fiscal/startup/Inicializacao.h"
#include "platform/rtl/ConfiguracaoFormato.h"

int main(int argc, char** argv) {
    InicializarSistemaFiscal();
    // The embedded browser shares its drawing contexts, which must be asked for before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TAplicacaoProtegida aplicacao(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("TALVI"));
    InstalarTraducoesQt(aplicacao);
    DefinirConfiguracaoFormato(ConfiguracaoFormatoDoSistema());
    LigarComponentesAJanela();
    RegistrarJanelasMdfe();
    RegistrarJanelasRetaguarda();
    RegistrarJanelasCadastros();
    int status = 0;
    {
        TPrograma programa;
        status = programa.Executar();
    }
    DesligarComponentesDaJanela();
    return status;
}
