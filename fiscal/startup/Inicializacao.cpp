#include "fiscal/startup/Inicializacao.h"

void InicializarSistemaFiscal() {
}
