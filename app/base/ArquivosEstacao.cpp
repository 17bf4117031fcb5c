/*
 * Turns a settings file's enumerator into its path under PastaInstalacao, asked again on each
 * call; a value outside the three cases gives empty text.
 */
#include "app/base/ArquivosEstacao.h"

#include "app/dados/BancoLocal.h"
#include "platform/rtl/Pastas.h"

std::string CaminhoArquivoEstacao(TArquivoEstacao Arquivo) {
    switch (Arquivo) {
        case TArquivoEstacao::ConfigCte:
            return ArquivoConfigCte(PastaInstalacao());
        case TArquivoEstacao::Nota:
            return PastaInstalacao() + "/nota.ini";
        case TArquivoEstacao::Tipo:
            return PastaInstalacao() + "/Tipo.ini";
    }
    return {};
}
