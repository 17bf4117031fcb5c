#include "app/backoffice/sintegra/LeituraNFe.h"

#include "fiscal/nfe/ROZuNFeNotasFiscais.h"
#include "platform/rtl/Excecoes.h"

const nfe::TNFe& LerNFeImportada(nfe::TNotasFiscais& Notas, const std::string& Arquivo) {
    Notas.Clear();
    // The import takes the file's first NF-e: the others are not read.
    if (!Notas.LoadFromFile(Arquivo, false, 1)) throw EROZuException("Nenhuma NFE encontrada no arquivo " + Arquivo);
    return Notas.Items(0).NFe;
}
