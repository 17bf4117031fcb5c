/*
 * Runs the event-code decoder registration of the CT-e, NF-e and MDF-e layers, one call each.
 */
#include "fiscal/startup/Inicializacao.h"

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/nfe/pcnConversaoNFe.h"

void InicializarSistemaFiscal() {
    cte::InicializarConversaoCTe();
    nfe::InicializarConversaoNFe();
    mdfe::InicializarConversaoMDFe();
}
