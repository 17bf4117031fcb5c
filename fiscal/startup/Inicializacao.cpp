#include "fiscal/startup/Inicializacao.h"

#include "fiscal/cte/pcteConversaoCTe.h"

void InicializarSistemaFiscal() {
    cte::InicializarConversaoCTe();
}
