/*
 * The "R$ " stays outside the mask, so MascaraMoeda formats the number alone.
 */
#include "app/backoffice/comum/MoedaRetaguarda.h"

#include "platform/rtl/ConfiguracaoFormato.h"

std::string TextoMoeda(double Valor) { return "R$ " + FormatarNumeroSistema(MascaraMoeda, Valor); }
