#include "app/backoffice/sintegra/LeituraNFe.h"

#include "fiscal/nfe/ROZuNFeNotasFiscais.h"
#include "platform/rtl/Excecoes.h"

const nfe::TNFe& LerNFeImportada(nfe::TNotasFiscais& Notas, const std::string& Arquivo) {
    Notas.Clear();
    if (!Notas.LoadFromFile(Arquivo)) throw EROZuException("Nenhuma NFE encontrada no arquivo " + Arquivo);
    return Notas.Items(0).NFe;
}
